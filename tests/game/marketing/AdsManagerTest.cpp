#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MarketingTestScene.h"
#include "game/marketing/AdsManager.h"

namespace {

using marketingtest::MarketingScene;
namespace mk = TavikGames::Marketing;

// A platform that is always ready and finishes each show when the test says so.
class ScriptedAdPlatform final : public mk::AdPlatformBase {
public:
    bool IsBannerBackgroundAutoHandled() const override { return false; }
    bool IsInterstitialAutoHandled() const override { return false; }
    void LoadBanner() override {}
    void DestroyBanner() override {}
    void ShowBanner() override {}
    void HideBanner() override {}
    float GetBannerHeight() const override { return 50.f; }
    void LoadInterstitial() override {}
    bool IsInterstitialReady() const override { return true; }
    void ShowInterstitial(mk::InterstitialAdSource) override {
        ++interstitialShows;
        InterstitialShowStarted();
    }
    void LoadRewarded() override {}
    bool IsRewardedReady() const override { return true; }
    void ShowRewarded(mk::RewardedAdCategory, mk::RewardedAdSource, std::string_view) override {
        ++rewardedShows;
        RewardedShowStarted();
    }
    void FinishInterstitial(bool success) { InterstitialShowFinished(success); }
    void FinishRewarded(bool success, bool reward) { RewardedShowFinished(success, reward); }

    int interstitialShows = 0;
    int rewardedShows = 0;

protected:
    void OnInitialize() override { InitializeCompleted(); }
};

class AdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto made = std::make_unique<ScriptedAdPlatform>();
        platform = made.get();
        m.ads->AdPlatform = std::move(made);
        m.Initialize();
        m.Step();  // first poll of readiness
    }
    // Past the cooldown that counts from application start.
    void PassCooldown() { m.Step(static_cast<int>(m.configs.InterstitialSafeDuration * 60.f) + 2); }

    MarketingScene m;
    ScriptedAdPlatform* platform = nullptr;
};

TEST_F(AdsTest, NoInterstitialWithinTheCooldownOfApplicationStart) {
    int done = 0;
    m.ads->ShowInterstitial(mk::InterstitialAdSource::LevelComplete, [&] { ++done; });
    EXPECT_EQ(platform->interstitialShows, 0);
    EXPECT_EQ(done, 1) << "a refused request still calls back";
    EXPECT_EQ(m.log.Count(engine::LogLevel::Info, "Interstitial show request rejected."), 0u)
        << "Info is below Error";
}

TEST_F(AdsTest, AShownInterstitialPausesTheGameCountsAndRestartsTheCooldown) {
    PassCooldown();
    int done = 0;
    std::vector<bool> completions;
    m.ads->OnInterstitialShowCompleted.Subscribe([&](bool success) { completions.push_back(success); });
    m.ads->ShowInterstitial(mk::InterstitialAdSource::LevelComplete, [&] { ++done; });
    ASSERT_EQ(platform->interstitialShows, 1);
    EXPECT_EQ(engine::Time::TimeScale(), 0.f);
    platform->FinishInterstitial(false);
    EXPECT_EQ(engine::Time::TimeScale(), 1.f);
    EXPECT_EQ(done, 1) << "a failed show still calls back";
    EXPECT_EQ(m.ads->TotalWatchedInterstitialCount(), 0) << "a failed show is not counted";
    platform->FinishInterstitial(true);
    EXPECT_EQ(done, 1) << "a callback runs once";
    EXPECT_EQ(completions, (std::vector<bool>{false, true}));

    m.ads->ShowInterstitial(mk::InterstitialAdSource::LevelComplete, nullptr);
    EXPECT_EQ(platform->interstitialShows, 1) << "the completion restarted the cooldown";
}

TEST_F(AdsTest, ARewardedAdGrantsThroughTheCallbackAndBlocksTheNextInterstitial) {
    PassCooldown();
    std::vector<bool> rewards;
    m.ads->ShowRewarded(mk::RewardedAdCategory::Income, mk::RewardedAdSource::NormalLevel,
                        "LevelCompleteBonusMoneyOffer", [&](bool earned) { rewards.push_back(earned); });
    ASSERT_EQ(platform->rewardedShows, 1);
    platform->FinishRewarded(true, true);
    EXPECT_EQ(rewards, std::vector<bool>{true});
    EXPECT_EQ(m.ads->TotalWatchedRewardedCount(), 1);
    m.Step(600);  // 10 s later
    m.ads->ShowInterstitial(mk::InterstitialAdSource::LevelComplete, nullptr);
    EXPECT_EQ(platform->interstitialShows, 0) << "a rewarded ad 10 s ago blocks the interstitial";
}

TEST_F(AdsTest, ABypassedRewardIsGrantedWithoutThePlatform) {
    m.ads->IsRewardedAdsBypassed = true;
    std::vector<bool> rewards;
    m.ads->ShowRewarded(mk::RewardedAdCategory::Other, mk::RewardedAdSource::Other, "PopupOffer_X",
                        [&](bool earned) { rewards.push_back(earned); });
    EXPECT_EQ(platform->rewardedShows, 0);
    EXPECT_EQ(rewards, std::vector<bool>{true});
    EXPECT_EQ(m.ads->TotalWatchedRewardedCount(), 1);
    EXPECT_EQ(engine::Time::TimeScale(), 1.f);
}

struct FrequencyCase {
    const char* name;
    int frequency;
    std::vector<int> shownAtSessionLevels;
};
void PrintTo(const FrequencyCase& c, std::ostream* os) {
    *os << c.name;
}

class LevelEndInterstitial : public AdsTest, public ::testing::WithParamInterface<FrequencyCase> {};

TEST_P(LevelEndInterstitial, FollowsTheFirstLevelAndTheFrequency) {
    const FrequencyCase& c = GetParam();
    m.configs.InterstitialAutoShowAtLevelFinish = true;
    m.configs.InterstitialLevelFrequency = c.frequency;
    std::vector<int> shownAt;
    for (int level = 1; level <= 6; ++level) {
        PassCooldown();
        m.Status().LevelPrepared(level, "1", nullptr);
        const int before = platform->interstitialShows;
        m.Status().LevelUnloaded(level, "1", nullptr);
        if (platform->interstitialShows > before) {
            shownAt.push_back(level);
            platform->FinishInterstitial(true);
        }
    }
    EXPECT_EQ(shownAt, c.shownAtSessionLevels);
}

INSTANTIATE_TEST_SUITE_P(Cases, LevelEndInterstitial,
                         ::testing::Values(FrequencyCase{"EveryLevel", 1, {2, 3, 4, 5, 6}},
                                           FrequencyCase{"EverySecondLevel", 2, {2, 4, 6}},
                                           FrequencyCase{"Never", 0, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AdsWithThePublisherKit, RequestsAreRefusedAndCallBackWithoutReward) {
    MarketingScene m;
    m.Initialize();
    m.Step(60 * 40);
    std::vector<bool> rewards;
    m.ads->ShowRewarded(mk::RewardedAdCategory::Income, mk::RewardedAdSource::NormalLevel, "x",
                        [&](bool earned) { rewards.push_back(earned); });
    EXPECT_EQ(rewards, std::vector<bool>{false});
    EXPECT_FALSE(m.ads->IsRewardedAdsReady);
}

}  // namespace
