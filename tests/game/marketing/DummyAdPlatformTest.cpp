/*
 * Takes the ads manager and its dummy platform through whole ad shows: request, delay, panel,
 * countdown, button press and callback. The fixture starts the scene and records the show-started
 * events and the reward answers; the tests then move time on frame by frame and compare those
 * records with the panels, the time scale and the watched counts. Rewarded tests let four seconds
 * pass before they ask, because the ad is not ready sooner. The two tests outside the fixture need
 * to change the scene before it initialises, which SetUp would do too early for them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MarketingTestScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/marketing/DummyAdPlatform.h"

namespace {

using marketingtest::MarketingScene;
namespace mk = TavikGames::Marketing;

// Step counts frames, so every wait given in seconds is converted at this rate.
constexpr int FramesPerSecond = 60;

// The ads manager as every build has it: the dummy platform with the shipped panels.
class DummyAdsTest : public ::testing::Test {
protected:
    // Subscribing comes after the first frame, so the event list holds nothing that was raised
    // while the managers started.
    void SetUp() override {
        m.Initialize();
        m.Step();
        subs.push_back(m.ads->OnRewardedShowStarted.Subscribe(
            [this](const std::string&) { events.push_back("rewarded started"); }));
        subs.push_back(
            m.ads->OnInterstitialShowStarted.Subscribe([this] { events.push_back("interstitial started"); }));
    }
    // The cast drops the fraction and the extra frame carries the clock past the mark: 1.5 s gives
    // 90 + 1 = 91 frames.
    void Seconds(float seconds) { m.Step(static_cast<int>(seconds * FramesPerSecond) + 1); }
    void ShowRewarded() {
        m.ads->ShowRewarded(mk::RewardedAdCategory::Income, mk::RewardedAdSource::NormalLevel,
                            "LevelCompleteBonusMoneyOffer",
                            [this](bool earned) { rewards.push_back(earned); });
    }
    // Until the panel's waiting button takes a press; false when it never does.
    bool WaitForButton(engine::Button& button) {
        return m.StepUntil([&] { return button.IsInteractable(); }, 10 * FramesPerSecond);
    }

    MarketingScene m;
    std::vector<bool> rewards;
    std::vector<std::string> events;
    // Declared last and so destroyed first, while the scene and the event list that the handlers
    // write to still exist.
    std::vector<engine::Subscription> subs;
};

TEST_F(DummyAdsTest, IsTheDefaultAndFakesItsLoadingTimes) {
    ASSERT_NE(dynamic_cast<mk::DummyAdPlatform*>(m.ads->AdPlatform.get()), nullptr);
    EXPECT_FALSE(m.ads->IsInterstitialAutoHandled()) << "level ends are the game's to report";
    EXPECT_TRUE(m.ads->IsInterstitialAdsReady) << "always ready";
    EXPECT_FALSE(m.ads->IsRewardedAdsReady);
    EXPECT_FALSE(m.ads->IsBannerAdsReady);
    // With the one frame from SetUp this makes 182 frames: past the 180 of the banner, short of
    // the 240 of the rewarded ad.
    Seconds(3.f);
    EXPECT_TRUE(m.ads->IsBannerAdsReady) << "the banner loads 3 s after its request";
    EXPECT_FALSE(m.ads->IsRewardedAdsReady);
    // Another 61 frames bring the total to 243, just past the 240 that four seconds take.
    Seconds(1.f);
    EXPECT_TRUE(m.ads->IsRewardedAdsReady) << "4 s after initialisation";
}

TEST_F(DummyAdsTest, ARewardedAdAppearsAfterItsDelayAndPaysOnlyAfterTheCountdown) {
    Seconds(4.f);
    ShowRewarded();
    ShowRewarded();  // pressed twice during the delay
    // The first request is still waiting for its panel, so this single false can only belong to
    // the second one.
    EXPECT_EQ(rewards, std::vector<bool>{false}) << "the second press is answered at once";
    EXPECT_FALSE(m.rewardedPanel->IsShown());
    Seconds(1.5f);
    ASSERT_TRUE(m.rewardedPanel->IsShown());
    EXPECT_EQ(events, std::vector<std::string>{"rewarded started"}) << "one panel";
    EXPECT_EQ(engine::Time::TimeScale(), 0.f) << "the game stops behind the ad";
    EXPECT_FLOAT_EQ(m.rewardedPanel->canvasGroup->alpha, 1.f);

    engine::Button& getReward = *m.rewardedPanel->getRewardButton;
    EXPECT_FALSE(getReward.Click()) << "not before the countdown";
    EXPECT_TRUE(m.rewardedPanel->countdownText->gameObject().ActiveSelf());
    // The time scale is 0 at this point, so the countdown has to run on unscaled time; on scaled
    // time the button would never open and the run would be stuck behind the ad.
    ASSERT_TRUE(WaitForButton(getReward));
    EXPECT_GE(m.rewardedPanel->countdownDuration, 1.f);
    EXPECT_FALSE(m.rewardedPanel->countdownText->gameObject().ActiveSelf());
    EXPECT_TRUE(getReward.Click());

    EXPECT_EQ(rewards, (std::vector<bool>{false, true}));
    EXPECT_EQ(engine::Time::TimeScale(), 1.f);
    EXPECT_FALSE(m.rewardedPanel->IsShown());
    EXPECT_FLOAT_EQ(m.rewardedPanel->canvasGroup->alpha, 0.f);
    EXPECT_EQ(m.ads->TotalWatchedRewardedCount(), 1);
    // One frame passes before the flag is read, so nothing is claimed about its value in the frame
    // of the click itself.
    m.Step();
    EXPECT_FALSE(m.ads->IsRewardedAdsReady) << "the next ad loads again";
    Seconds(4.f);
    EXPECT_TRUE(m.ads->IsRewardedAdsReady);
}

TEST_F(DummyAdsTest, ClosingARewardedAdIsAWatchedShowWithoutReward) {
    Seconds(4.f);
    ShowRewarded();
    Seconds(1.5f);
    ASSERT_TRUE(m.rewardedPanel->IsShown());
    EXPECT_TRUE(m.rewardedPanel->closeButton->Click()) << "closing needs no countdown";
    EXPECT_EQ(rewards, std::vector<bool>{false});
    // The watched count goes up although the answer was false, so it counts shows and not rewards
    // earned.
    EXPECT_EQ(m.ads->TotalWatchedRewardedCount(), 1);
    EXPECT_EQ(engine::Time::TimeScale(), 1.f);
}

TEST_F(DummyAdsTest, AnInterstitialClosesOnlyAfterItsCountdown) {
    // Waits out the configured safe duration first, so that the request is not made too early in
    // the session.
    Seconds(m.configs.InterstitialSafeDuration);
    int done = 0;
    m.ads->ShowInterstitial(mk::InterstitialAdSource::LevelComplete, [&] { ++done; });
    // No frame is stepped between the request and this check: the panel has to open inside the
    // call.
    ASSERT_TRUE(m.interstitialPanel->IsShown()) << "no load delay";
    EXPECT_EQ(events, std::vector<std::string>{"interstitial started"});
    EXPECT_EQ(engine::Time::TimeScale(), 0.f);
    engine::Button& close = *m.interstitialPanel->closeButton;
    EXPECT_FALSE(close.Click());
    ASSERT_TRUE(WaitForButton(close));
    EXPECT_TRUE(close.Click());
    EXPECT_EQ(done, 1);
    EXPECT_EQ(m.ads->TotalWatchedInterstitialCount(), 1);
    EXPECT_EQ(engine::Time::TimeScale(), 1.f);
}

TEST_F(DummyAdsTest, TheLevelEndInterstitialShowsItsPanelAtTheConfiguredLevels) {
    m.configs.InterstitialAutoShowAtLevelFinish = true;
    // Both settings change after SetUp has initialised the managers, so the test also relies on
    // them being read later than initialisation.
    m.configs.InterstitialLevelFrequency = 2;
    std::vector<int> shownAt;
    for (int level = 1; level <= 4; ++level) {
        // Repeated for each level, so the safe duration has passed again since the previous show
        // and only the level frequency decides.
        Seconds(m.configs.InterstitialSafeDuration);
        m.Status().LevelPrepared(level, "1", nullptr);
        m.Status().LevelUnloaded(level, "1", nullptr);
        if (!m.interstitialPanel->IsShown()) continue;
        shownAt.push_back(level);
        ASSERT_TRUE(WaitForButton(*m.interstitialPanel->closeButton));
        // The panel must be closed before the next round; left open, it would be counted for level
        // 3 as well.
        m.interstitialPanel->closeButton->Click();
    }
    // With a frequency of 2, levels 1 and 3 pass without a panel and levels 2 and 4 show one.
    EXPECT_EQ(shownAt, (std::vector<int>{2, 4}));
}

// The marketing manager turns each show into its analytics events; they are logged, and they stay
// out of the publisher's service.
TEST(DummyAdsAnalytics, EveryShowIsReportedWithTheOriginOfItsRequest) {
    MarketingScene m;
    // Set before Initialize, because the expected lines are written at the info level and the
    // default threshold would drop them.
    m.configs.MarketingManagerLogLevel = mk::LogLevel::Info;
    m.Initialize();
    m.Status().LevelPrepared(2, "7", nullptr);
    // 31 s of frames, well past the four seconds a rewarded ad takes to load.
    m.Step(60 * 31);
    m.ads->ShowRewarded(mk::RewardedAdCategory::Income, mk::RewardedAdSource::NormalLevel,
                        "LevelCompleteBonusMoneyOffer", nullptr);
    ASSERT_TRUE(m.StepUntil([&] { return m.rewardedPanel->IsShown(); }, 120));
    m.rewardedPanel->closeButton->Click();
    m.Step(60 * 31);
    m.ads->ShowInterstitial(mk::InterstitialAdSource::LevelComplete, nullptr);
    // The condition does the clicking: Click returns false until the countdown ends, so the
    // stepping stops on the frame in which the press is taken.
    ASSERT_TRUE(m.StepUntil([&] { return m.interstitialPanel->closeButton->Click(); }, 600));

    // The level comes from LevelPrepared and the activity name from the rewarded request. The
    // interstitial request carries no such name, which leaves its list empty after the comma.
    // Closing the rewarded panel early still gives the successful event.
    for (const char* line :
         {"Send event request for rw_tapped (Level:2, activity_name:LevelCompleteBonusMoneyOffer)",
          "Send event request for rw_successful (Level:2, activity_name:LevelCompleteBonusMoneyOffer)",
          "Send event request for interstitial_started (Level:2, )",
          "Send event request for interstitial_completed (Level:2, )"})
        EXPECT_EQ(m.log.Count(engine::LogLevel::Info, line), 1u) << line << "\n"
                                                                 << m.log.Text(engine::LogLevel::Info);
    EXPECT_TRUE(MarketingScene::Sent("custom").empty());
}

TEST(DummyAdsWithoutPanels, FailEveryRequestAtOnceAndSayWhy) {
    MarketingScene m;
    // Both panels are removed before Initialize, so the platform starts without them; here even
    // the interstitial, otherwise ready from the start, stays unready.
    m.ads->interstitialDummyPanel.Reset();
    m.ads->rewardedDummyPanel.Reset();
    m.Initialize();
    m.Step(60 * 40);
    EXPECT_FALSE(m.ads->IsRewardedAdsReady);
    EXPECT_FALSE(m.ads->IsInterstitialAdsReady);
    std::vector<bool> rewards;
    m.ads->ShowRewarded(mk::RewardedAdCategory::Income, mk::RewardedAdSource::NormalLevel, "x",
                        [&](bool earned) { rewards.push_back(earned); });
    EXPECT_EQ(rewards, std::vector<bool>{false});
    // Exactly one line per missing panel, although 40 s of frames and a request have gone by.
    EXPECT_EQ(m.log.Count(engine::LogLevel::Error, "no rewarded panel"), 1u);
    EXPECT_EQ(m.log.Count(engine::LogLevel::Error, "no interstitial panel"), 1u);
}

}  // namespace
