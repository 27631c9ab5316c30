/*
 * Checks when the native manager may ask for a store review: once per launch after a failure, and
 * not again once the flow was shown. Each Update of the review service completes one stage, so the
 * tests call it by hand to move a request forward.
 */
#include <gtest/gtest.h>

#include "MarketingTestScene.h"
#include "game/marketing/NativeManager.h"

namespace {

using marketingtest::MarketingScene;

TEST(NativeManager, AFailedRequestIsLoggedAndNotRetriedInTheSameLaunch) {
    MarketingScene m;
    m.Initialize();
    engine::PlatformServices::Review().SetSimulatedError(engine::ReviewErrorCode::Unavailable);
    m.native->TryShowRateUsPopup();
    engine::PlatformServices::Review().Update();
    EXPECT_EQ(m.log.Count(engine::LogLevel::Error, "Android show rate us failed"), 1u);
    EXPECT_FALSE(m.native->IsRateUsPopupShown());
    // The failed attempt is not stored as shown, but it still uses up this launch.
    m.native->TryShowRateUsPopup();
    EXPECT_EQ(engine::PlatformServices::Review().PendingCount(), 0u);
}

TEST(NativeManager, ALaunchedFlowIsStoredAndNeverAskedAgain) {
    MarketingScene m;
    m.Initialize();
    m.native->TryShowRateUsPopup();
    engine::PlatformServices::Review().Update();  // request done, launch asked
    engine::PlatformServices::Review().Update();  // launch done
    EXPECT_TRUE(m.native->IsRateUsPopupShown());
    EXPECT_EQ(engine::PlatformServices::Review().LaunchedCount(), 1u);
}

TEST(NativeManager, AStoredShownFlagStopsEveryLaterAttempt) {
    MarketingScene m;
    // Written before Initialize, as an earlier launch would have left it.
    engine::Prefs::SetInt("IsRateUsPopupShown", 1);
    m.Initialize();
    m.native->TryShowRateUsPopup();
    EXPECT_EQ(engine::PlatformServices::Review().PendingCount(), 0u);
}

}  // namespace
