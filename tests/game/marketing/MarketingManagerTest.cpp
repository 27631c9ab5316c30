/*
 * Starts the marketing manager in different set-ups and checks what it passes on: initialisation
 * of its managers, remote values, level analytics and the request for a review. Whatever a test
 * changes, be it the platform, the remote values or the configs instance, is changed before
 * Initialize. The level events sent afterwards through the game status then drive the analytics
 * and the review prompt.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MarketingTestScene.h"
#include "game/marketing/BrontelSprockoAdPlatform.h"
#include "game/marketing/MarketingManager.h"

namespace {

using marketingtest::MarketingScene;
namespace mk = TavikGames::Marketing;

TEST(MarketingManager, InitialisesEveryManagerAndQuietlyAtTheErrorLevel) {
    MarketingScene m;
    m.Initialize();
    EXPECT_TRUE(m.marketing->IsInitialized());
    EXPECT_TRUE(m.Analytics().IsInitialized());
    EXPECT_TRUE(m.ads->IsInitialized());
    EXPECT_TRUE(m.native->IsInitialized());
    EXPECT_EQ(m.tracking->InitializeStatus(), mk::ProcessStatus::Working)
        << "no tracking platform finishes it";
    EXPECT_EQ(m.log.Count(engine::LogLevel::Info, "MarketingManager initialized."), 0u);
}

TEST(MarketingManager, RemoteValuesReachTheRuntimeCopyOnce) {
    MarketingScene m;
    mk::MarketingConfigs::Instance = nullptr;  // let the manager load and bind its own copy
    // Loaded before Initialize, which applies the values to the copy it makes. The log level is
    // sent along to show that it is left alone while the two other fields change.
    engine::PlatformServices::RemoteConfig().LoadFromJson({{"InterstitialSafeDuration", 12},
                                                           {"MarketingManagerLogLevel", 4},
                                                           {"RateUsPopupRequiredLifetimeLevel", 3}},
                                                          "test");
    m.Initialize();
    ASSERT_NE(mk::MarketingConfigs::Instance, nullptr);
    EXPECT_FLOAT_EQ(mk::MarketingConfigs::Instance->InterstitialSafeDuration, 12.f);
    EXPECT_EQ(mk::MarketingConfigs::Instance->RateUsPopupRequiredLifetimeLevel, 3);
    EXPECT_EQ(mk::MarketingConfigs::Instance->MarketingManagerLogLevel, mk::LogLevel::Error)
        << "the log level is an enumeration and not remote-bound";
    EXPECT_TRUE(mk::MarketingConfigs::Instance->IsRemoteConfigApplied());
}

TEST(MarketingManager, WithThePublisherKitALevelEndIsReportedAsCompletedAtUnload) {
    MarketingScene m;
    // Replaces the platform before Initialize, so that the ads manager starts with this one and
    // reports interstitials as handled automatically.
    m.ads->AdPlatform = std::make_unique<mk::BrontelSprockoAdPlatform>();
    m.Initialize();
    ASSERT_TRUE(m.ads->IsInterstitialAutoHandled());
    mk::GameStatus& status = m.Status();
    status.LevelPrepared(1, "101", nullptr);
    status.LevelStarted(1, "101", nullptr);
    // The level is finished as failed, yet the unload below reports it as completed and no failure
    // is ever sent.
    status.LevelFinished(1, "101", false, nullptr);
    EXPECT_TRUE(MarketingScene::Sent("level_failed").empty()) << "the kit handles the level end";
    EXPECT_TRUE(MarketingScene::Sent("level_completed").empty());
    status.LevelUnloaded(1, "101", nullptr);
    EXPECT_EQ(MarketingScene::Sent("level_started").size(), 1u);
    ASSERT_EQ(MarketingScene::Sent("level_completed").size(), 1u) << "whatever the outcome";
    EXPECT_EQ(MarketingScene::Sent("level_completed")[0]["level"], 1);
}

struct RateCase {
    const char* name;
    int firstReadableLevel;  // of this launch
    int levelsPlayed;        // prepared in this launch
    bool requested;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const RateCase& c, std::ostream* os) {
    *os << c.name;
}

class RatePrompt : public ::testing::TestWithParam<RateCase> {};

TEST_P(RatePrompt, AskedOnReturningToTheMenuWhenBothLevelsAreReached) {
    const RateCase& c = GetParam();
    MarketingScene m;
    m.Initialize();
    // Each prepared level raises both the lifetime and the session level: a veteran starting at 9
    // with two levels ends at lifetime level 10 and session level 2.
    for (int i = 0; i < c.levelsPlayed; ++i) m.Status().LevelPrepared(c.firstReadableLevel + i, "1", nullptr);
    // The review service is not updated here, so a request that was made is still pending and can
    // be counted.
    EXPECT_EQ(engine::PlatformServices::Review().PendingCount(), c.requested ? 1u : 0u);
}

// The pairs sit on either side of each limit: lifetime level 4 against 5 with enough session
// levels, and session level 1 against 2 with a high lifetime level.
INSTANTIATE_TEST_SUITE_P(Cases, RatePrompt,
                         ::testing::Values(RateCase{"FreshPlayerAtLevelFive", 1, 5, true},
                                           RateCase{"FreshPlayerAtLevelFour", 1, 4, false},
                                           RateCase{"VeteranOnFirstLevelOfLaunch", 9, 1, false},
                                           RateCase{"VeteranOnSecondLevelOfLaunch", 9, 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
