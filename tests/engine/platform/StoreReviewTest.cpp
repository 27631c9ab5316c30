/*
 * Exercises a two-step review flow in which a request yields a handle and a launch spends it.
 * Completion is deferred: a call queues work, and its callback runs from a later Update. The cases
 * therefore queue a call, pump Update and look at what the callback captured, either step by step
 * or through the fixture's helpers, which fold the three into one call. Refused launches are
 * checked through the captured log as well as the error code.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/platform/StoreReview.h"
#include "support/LogLines.h"

namespace engine {
namespace {

using support::LogLines;

struct RequestResult {
    ReviewErrorCode error;
    ReviewRequestHandle handle;
};

class Review : public ::testing::Test {
protected:
    // Requests a flow and runs one Update; the result of the request.
    RequestResult RequestNow() {
        std::optional<RequestResult> result;
        review.RequestReviewFlow([&](ReviewErrorCode e, ReviewRequestHandle h) {
            result = RequestResult{e, h};
        });
        review.Update();
        EXPECT_TRUE(result.has_value());
        // When the callback did not run, the failed expectation is recorded and InternalError with
        // handle 0 is returned, so the caller never reads an empty optional.
        return result.value_or(RequestResult{ReviewErrorCode::InternalError, 0});
    }
    // An empty return means the callback did not run during this one Update; it compares unequal
    // to every error code.
    std::optional<ReviewErrorCode> LaunchNow(ReviewRequestHandle handle) {
        std::optional<ReviewErrorCode> result;
        review.LaunchReviewFlow(handle, [&](ReviewErrorCode e) { result = e; });
        review.Update();
        return result;
    }

    // Declared before the review object, so it is built first and destroyed last and covers that
    // object's whole life.
    LogLines log;
    StoreReview review;
};

TEST_F(Review, RequestThenLaunchEachCompleteOnTheNextUpdate) {
    std::optional<RequestResult> requested;
    review.RequestReviewFlow([&](ReviewErrorCode e, ReviewRequestHandle h) {
        requested = RequestResult{e, h};
    });
    EXPECT_FALSE(requested);
    EXPECT_EQ(review.PendingCount(), 1u);
    review.Update();
    ASSERT_TRUE(requested);
    EXPECT_EQ(requested->error, ReviewErrorCode::None);
    EXPECT_NE(requested->handle, 0u);

    std::optional<ReviewErrorCode> launched;
    review.LaunchReviewFlow(requested->handle, [&](ReviewErrorCode e) { launched = e; });
    EXPECT_FALSE(launched);
    review.Update();
    EXPECT_EQ(launched, ReviewErrorCode::None);
    EXPECT_EQ(review.LaunchedCount(), 1u);
    EXPECT_EQ(review.PendingCount(), 0u);
}

TEST_F(Review, AHandleServesOneLaunch) {
    const RequestResult r = RequestNow();
    EXPECT_EQ(LaunchNow(r.handle), ReviewErrorCode::None);
    // The first launch spent the handle. This spent one, zero and a number not handed out are
    // refused with one error line apiece, which makes the count of 3 below.
    EXPECT_EQ(LaunchNow(r.handle), ReviewErrorCode::InvalidRequest);
    EXPECT_EQ(LaunchNow(0), ReviewErrorCode::InvalidRequest);
    EXPECT_EQ(LaunchNow(r.handle + 100), ReviewErrorCode::InvalidRequest);
    EXPECT_EQ(review.LaunchedCount(), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
}

TEST_F(Review, SimulatedErrorFailsTheRequest) {
    review.SetSimulatedError(ReviewErrorCode::Unavailable);
    const RequestResult r = RequestNow();
    EXPECT_EQ(r.error, ReviewErrorCode::Unavailable);
    EXPECT_EQ(r.handle, 0u);
    EXPECT_EQ(StoreReview::Name(r.error), "Unavailable");
}

TEST_F(Review, CallsFromCallbacksWaitForTheNextUpdate) {
    std::optional<ReviewErrorCode> launched;
    review.RequestReviewFlow([&](ReviewErrorCode, ReviewRequestHandle h) {
        review.LaunchReviewFlow(h, [&](ReviewErrorCode e) { launched = e; });
    });
    review.Update();
    // The launch was queued while Update was running callbacks, so it belongs to the next Update
    // and not to the one in progress.
    EXPECT_FALSE(launched);
    review.Update();
    EXPECT_EQ(launched, ReviewErrorCode::None);
}

TEST_F(Review, CallbacksMayBeEmpty) {
    review.RequestReviewFlow(nullptr);
    // Handle 0 is refused, so the path that reports a failure also has to cope with an empty
    // callback.
    review.LaunchReviewFlow(0, nullptr);
    review.Update();
    EXPECT_EQ(review.PendingCount(), 0u);
    review.Update();  // nothing pending: nothing happens
}

}  // namespace
}  // namespace engine
