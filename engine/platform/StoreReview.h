#pragma once
// Store review stand-in: request a review flow, then launch it with the handle the request gave.
// Both calls are asynchronous like the store's: they complete, and run their callbacks, on the
// next Update (once a frame). There is no store here, so a launched flow only logs.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace engine {

enum class ReviewErrorCode {
    None = 0,
    InvalidRequest,  // a launch with a handle that no request gave, or one already used
    Unavailable,     // no review service on this platform
    InternalError,
};

using ReviewRequestHandle = uint64_t;  // 0 is never a valid handle

class StoreReview {
public:
    using RequestCallback = std::function<void(ReviewErrorCode, ReviewRequestHandle)>;
    using LaunchCallback = std::function<void(ReviewErrorCode)>;

    void RequestReviewFlow(RequestCallback callback);
    void LaunchReviewFlow(ReviewRequestHandle handle, LaunchCallback callback);
    // Completes everything asked before this call; calls made from callbacks wait for the next one.
    void Update();

    // Makes every request fail with `error` (None: succeed), to try the failure paths.
    void SetSimulatedError(ReviewErrorCode error) { simulatedError_ = error; }
    size_t PendingCount() const { return pending_.size(); }
    uint64_t LaunchedCount() const { return launched_; }

    static std::string_view Name(ReviewErrorCode error);

private:
    struct Pending {
        bool isLaunch;
        ReviewRequestHandle handle;
        RequestCallback onRequested;
        LaunchCallback onLaunched;
    };
    void CompleteRequest(Pending& pending);
    void CompleteLaunch(Pending& pending);

    std::vector<Pending> pending_;
    std::vector<ReviewRequestHandle> issued_;
    ReviewRequestHandle nextHandle_ = 1;
    ReviewErrorCode simulatedError_ = ReviewErrorCode::None;
    uint64_t launched_ = 0;
};

}  // namespace engine
