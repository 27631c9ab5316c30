/*
 * Queues review requests and launches, then completes them in the order they were made when Update
 * runs, so no callback runs inside the call that asked for it. A successful request puts a fresh
 * handle in issued_, and a launch succeeds only if it finds its handle there.
 */
#include "engine/platform/StoreReview.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

void StoreReview::RequestReviewFlow(RequestCallback callback) {
    LogInfo("Store review: review flow requested");
    pending_.push_back({false, 0, std::move(callback), nullptr});
}

void StoreReview::LaunchReviewFlow(ReviewRequestHandle handle, LaunchCallback callback) {
    LogInfo("Store review: launch of review flow ", handle, " asked for");
    pending_.push_back({true, handle, nullptr, std::move(callback)});
}

void StoreReview::Update() {
    if (pending_.empty()) return;
    // Callbacks may queue more work, and growing pending_ during the loop would invalidate its
    // iterators, so the batch is moved out first.
    std::vector<Pending> due;
    due.swap(pending_);
    for (Pending& p : due) {
        if (p.isLaunch) {
            CompleteLaunch(p);
        } else {
            CompleteRequest(p);
        }
    }
}

void StoreReview::CompleteRequest(Pending& pending) {
    ReviewRequestHandle handle = 0;
    // The simulated error is read at completion, not when the request was made. A failed request
    // passes handle 0 and uses up no number.
    if (simulatedError_ == ReviewErrorCode::None) {
        handle = nextHandle_++;
        issued_.push_back(handle);
        LogInfo("Store review: request ", handle, " ready");
    } else {
        LogInfo("Store review: request failed with ", Name(simulatedError_));
    }
    if (pending.onRequested) pending.onRequested(simulatedError_, handle);
}

void StoreReview::CompleteLaunch(Pending& pending) {
    ReviewErrorCode error = ReviewErrorCode::None;
    // A handle serves one launch, as the store's review information does.
    if (const auto it = std::find(issued_.begin(), issued_.end(), pending.handle); it != issued_.end()) {
        // Removed before the callback runs: if handle 1 is launched twice in one frame, the first
        // gets None and the second InvalidRequest.
        issued_.erase(it);
        ++launched_;
        LogInfo("Store review: the review dialog would show now (request ", pending.handle, ")");
    } else {
        error = ReviewErrorCode::InvalidRequest;
        LogError("Store review: launch with unknown or used request ", pending.handle, " refused");
    }
    if (pending.onLaunched) pending.onLaunched(error);
}

std::string_view StoreReview::Name(ReviewErrorCode error) {
    switch (error) {
        case ReviewErrorCode::None:
            return "None";
        case ReviewErrorCode::InvalidRequest:
            return "InvalidRequest";
        case ReviewErrorCode::Unavailable:
            return "Unavailable";
        case ReviewErrorCode::InternalError:
            return "InternalError";
    }
    return "Unknown";
}

}  // namespace engine
