#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MarketingTestScene.h"
#include "game/marketing/AnalyticsManager.h"
#include "game/marketing/MarketingUtilities.h"

namespace {

using marketingtest::MarketingScene;
namespace mk = TavikGames::Marketing;

// Writes every call it gets as "<operation> <name> <level> <parameters>".
class RecordingPlatform final : public mk::AnalyticsPlatformBase {
public:
    explicit RecordingPlatform(std::vector<std::string>* calls) : calls_(calls) {}
    void SendEvent(std::string_view name, int level, const mk::Parameters* p) override {
        Record("event", name, level, p);
    }
    void SendMarketingEvent(std::string_view name, int level, const mk::Parameters* p) override {
        Record("marketing", name, level, p);
    }
    void LevelStarted(int level, std::string_view id, const mk::Parameters* p) override {
        Record("start", id, level, p);
    }
    void LevelCompleted(int level, std::string_view id, const mk::Parameters* p) override {
        Record("complete", id, level, p);
    }
    void LevelFailed(int level, std::string_view id, const mk::Parameters* p) override {
        Record("fail", id, level, p);
    }
    void Transaction(std::string_view type, int level, int64_t amount, int64_t finalAmount,
                     std::string_view source) override {
        calls_->push_back(
            engine::Concat("transaction ", type, " ", level, " ", amount, " ", finalAmount, " ", source));
    }

protected:
    void OnInitialize() override { InitializeCompleted(); }

private:
    void Record(const char* what, std::string_view name, int level, const mk::Parameters* p) {
        calls_->push_back(
            engine::Concat(what, " ", name, " ", level, " ", mk::MarketingUtilities::ParamsToString(p)));
    }
    std::vector<std::string>* calls_;
};

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m.Initialize();
        m.Status().LevelPrepared(3, "12", nullptr);
        m.Analytics().AnalyticsPlatforms.push_back(std::make_unique<RecordingPlatform>(&calls));
    }
    MarketingScene m;
    std::vector<std::string> calls;
};

TEST_F(AnalyticsTest, NamedOperationsReachEveryPlatformWithTheCurrentLevel) {
    mk::AnalyticsManager& analytics = m.Analytics();
    analytics.PopupShown("PopupOffer_MathGateLimitOffer");
    analytics.ButtonTapped("Upgrade_PowerUpgradeItem", mk::Parameters::New().Set("IsFromMissed", "False"));
    analytics.InterstitialStarted();
    analytics.RewardedCompleted("LevelCompleteBonusMoneyOffer");
    analytics.Transaction("money", 12, 40, "breakable_reward");
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "event popup_shown 3 activity_name:PopupOffer_MathGateLimitOffer",
                         "event button_tapped 3 IsFromMissed:False, activity_name:Upgrade_PowerUpgradeItem",
                         "marketing interstitial_started 3 ",
                         "marketing rw_successful 3 activity_name:LevelCompleteBonusMoneyOffer",
                         "transaction money 3 12 40 breakable_reward",
                     }));
}

TEST_F(AnalyticsTest, ThePublisherServiceGetsLevelIdsAndCustomEventsButNoAdEvents) {
    mk::AnalyticsManager& analytics = m.Analytics();
    analytics.LevelStarted(3, "12", nullptr);
    analytics.PopupRejected("LevelCompleteBonusMoneyOffer");
    analytics.RewardedStarted("Shop");

    const auto levels = MarketingScene::Sent("level_started");
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0]["params"], (nlohmann::json{{"level_id", "12"}}))
        << "a level event always carries its id";
    const auto custom = MarketingScene::Sent("custom");
    ASSERT_EQ(custom.size(), 1u) << "advertisement events do not reach the publisher service";
    EXPECT_EQ(custom[0]["name"], "popup_rejected");
    EXPECT_EQ(custom[0]["params"], (nlohmann::json{{"activity_name", "LevelCompleteBonusMoneyOffer"}}));
}

TEST_F(AnalyticsTest, AFullBagCannotTakeTheOrigin) {
    mk::Parameters full = mk::Parameters::New().Set("a", "1").Set("b", "2").Set("c", "3").Set("d", "4");
    m.Analytics().RewardedStarted("Shop", full);
    EXPECT_EQ(calls, std::vector<std::string>{"marketing rw_tapped 3 a:1, b:2, c:3, d:4"});
    EXPECT_EQ(m.log.Count(engine::LogLevel::Error, "more than 4"), 1u);
}

TEST_F(AnalyticsTest, ATransactionReportsTheLevelCurrentWhenItHappens) {
    m.Status().LevelPrepared(4, "13", nullptr);
    m.Analytics().Transaction("money", -5, 20, "RateUpgradeItem");
    EXPECT_EQ(calls, std::vector<std::string>{"transaction money 4 -5 20 RateUpgradeItem"});
    const auto sent = MarketingScene::Sent("transaction");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["level"], 4);
}

}  // namespace
