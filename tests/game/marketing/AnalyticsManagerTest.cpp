/*
 * Checks what the analytics manager passes on when the game reports popups, buttons, levels, ads
 * and transactions. One fixture adds a platform that writes every call as a line of text, which
 * shows the routing, the level and the order of parameters. Other checks read back the JSON lines
 * captured by the engine's analytics service, which advertisement events must not reach. A level
 * is prepared first in both setups, because the manager takes the level of most events from the
 * current status.
 */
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
    // The vector belongs to the caller, who can go on reading it after the platform has been
    // handed to the manager.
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
    // Takes no parameter bag, so it writes its own line: type, level, amount, final amount,
    // source.
    void Transaction(std::string_view type, int level, int64_t amount, int64_t finalAmount,
                     std::string_view source) override {
        calls_->push_back(
            engine::Concat("transaction ", type, " ", level, " ", amount, " ", finalAmount, " ", source));
    }

protected:
    void OnInitialize() override { InitializeCompleted(); }

private:
    // The parameter text comes last, so an event without parameters ends in the space after the
    // level, as in "marketing interstitial_started 3 ".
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
        // Level number 3 and id "12" differ on purpose of the checks: a mix-up of the two would
        // show in the output. The recorder is added after this call, so calls starts out empty.
        m.Status().LevelPrepared(3, "12", nullptr);
        m.Analytics().AnalyticsPlatforms.push_back(std::make_unique<RecordingPlatform>(&calls));
    }
    MarketingScene m;
    std::vector<std::string> calls;
};

// The caller's own parameters come before activity_name, which the manager adds. Ad events arrive
// through SendMarketingEvent and the others through SendEvent. The transaction is called with 12
// and 40, and the manager puts level 3 in front of them.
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
    // Passes no parameters, yet the line sent must hold level_id, so the id is added even when
    // there is no bag to extend.
    analytics.LevelStarted(3, "12", nullptr);
    analytics.PopupRejected("LevelCompleteBonusMoneyOffer");
    analytics.RewardedStarted("Shop");

    const auto levels = MarketingScene::Sent("level_started");
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0]["params"], (nlohmann::json{{"level_id", "12"}}))
        << "a level event always carries its id";
    const auto custom = MarketingScene::Sent("custom");
    // Two events were reported besides the level start. Only the rejected popup may appear; had
    // the rewarded event come through as well, there would be 2.
    ASSERT_EQ(custom.size(), 1u) << "advertisement events do not reach the publisher service";
    EXPECT_EQ(custom[0]["name"], "popup_rejected");
    EXPECT_EQ(custom[0]["params"], (nlohmann::json{{"activity_name", "LevelCompleteBonusMoneyOffer"}}));
}

// A bag holds four parameters. With all four taken, the origin "Shop" is dropped and logged as one
// error, while the event itself still goes out with the caller's values intact.
TEST_F(AnalyticsTest, AFullBagCannotTakeTheOrigin) {
    mk::Parameters full = mk::Parameters::New().Set("a", "1").Set("b", "2").Set("c", "3").Set("d", "4");
    m.Analytics().RewardedStarted("Shop", full);
    EXPECT_EQ(calls, std::vector<std::string>{"marketing rw_tapped 3 a:1, b:2, c:3, d:4"});
    EXPECT_EQ(m.log.Count(engine::LogLevel::Error, "more than 4"), 1u);
}

TEST_F(AnalyticsTest, ATransactionReportsTheLevelCurrentWhenItHappens) {
    // Replaces level 3 from SetUp, so a level remembered from earlier would show up as 3 instead
    // of 4. The negative amount must pass through with its sign.
    m.Status().LevelPrepared(4, "13", nullptr);
    m.Analytics().Transaction("money", -5, 20, "RateUpgradeItem");
    EXPECT_EQ(calls, std::vector<std::string>{"transaction money 4 -5 20 RateUpgradeItem"});
    const auto sent = MarketingScene::Sent("transaction");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["level"], 4);
}

struct SentCase {
    const char* name;
    // A plain function pointer, so each case is a lambda without captures that makes its one call
    // on the manager it is given.
    void (*send)(mk::AnalyticsManager&);
    // The one line the analytics service gets, without its frame stamp; null when none.
    nlohmann::json line;
};
// Gives GoogleTest the case name to print in place of the whole JSON value.
void PrintTo(const SentCase& c, std::ostream* os) {
    *os << c.name;
}

// Has no fixture state of its own; each case builds a new scene in the test body and leaves out
// the recording platform.
class AnalyticsLines : public ::testing::TestWithParam<SentCase> {};

// Each operation as the game calls it, read back from the analytics service's lines.
TEST_P(AnalyticsLines, CarryTheEventAndItsParameters) {
    const SentCase& c = GetParam();
    MarketingScene m;
    m.Initialize();
    m.Status().LevelPrepared(3, "12", nullptr);
    // Discards what initialisation and LevelPrepared may have sent, so that whatever is captured
    // afterwards comes from the single call under test.
    engine::PlatformServices::Analytics().ClearCapture();
    c.send(m.Analytics());
    std::vector<nlohmann::json> lines = engine::PlatformServices::Analytics().Captured();
    // The frame stamp depends on when the line was written, so it is removed before the exact
    // comparison.
    for (auto& line : lines) line.erase("t");
    if (c.line.is_null()) {
        EXPECT_TRUE(lines.empty()) << "advertisement events stay out of the publisher service";
    } else {
        // Comparing whole vectors checks the number of lines and every key at once, so an extra or
        // missing field fails too. The order of keys inside an object does not matter to this JSON
        // type.
        EXPECT_EQ(lines, std::vector<nlohmann::json>{c.line});
    }
}

using json = nlohmann::json;
// In these initialiser lists a list of pairs that each start with a string becomes a JSON object,
// which is why a single parameter still needs double braces. The advertisement cases at the end
// pass nullptr, which becomes a JSON null and means that no line is expected.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnalyticsLines,
    ::testing::Values(
        SentCase{"ButtonTapped", [](mk::AnalyticsManager& a) { a.ButtonTapped("Upgrade_PowerUpgradeItem"); },
                 json{{"event", "custom"},
                      {"name", "button_tapped"},
                      {"level", 3},
                      {"params", {{"activity_name", "Upgrade_PowerUpgradeItem"}}}}},
        SentCase{"PopupShown", [](mk::AnalyticsManager& a) { a.PopupShown("LevelCompleteBonusMoneyOffer"); },
                 json{{"event", "custom"},
                      {"name", "popup_shown"},
                      {"level", 3},
                      {"params", {{"activity_name", "LevelCompleteBonusMoneyOffer"}}}}},
        SentCase{
            "PopupAcceptedWithItsOwnParameter",
            [](mk::AnalyticsManager& a) {
                // The caller's parameter and the added activity_name must both be in the result;
                // neither replaces the other.
                a.PopupAccepted("PopupOffer_MathGateLimitOffer",
                                mk::Parameters::New().Set("IsFromMissed", "True"));
            },
            json{{"event", "custom"},
                 {"name", "popup_accepted"},
                 {"level", 3},
                 {"params", {{"IsFromMissed", "True"}, {"activity_name", "PopupOffer_MathGateLimitOffer"}}}}},
        SentCase{"PopupRejected",
                 [](mk::AnalyticsManager& a) { a.PopupRejected("LevelCompleteBonusMoneyOffer"); },
                 json{{"event", "custom"},
                      {"name", "popup_rejected"},
                      {"level", 3},
                      {"params", {{"activity_name", "LevelCompleteBonusMoneyOffer"}}}}},
        SentCase{"LevelStarted", [](mk::AnalyticsManager& a) { a.LevelStarted(3, "12", nullptr); },
                 json{{"event", "level_started"},
                      {"level", 3},
                      {"levelId", "12"},
                      {"params", {{"level_id", "12"}}}}},
        SentCase{"LevelCompletedWithTheDepth",
                 [](mk::AnalyticsManager& a) {
                     // The bag is a named local because LevelCompleted takes a pointer to it. The
                     // value 7 is set as an integer and must reach the line as a JSON number,
                     // unlike the text "True" above.
                     const mk::Parameters p = mk::Parameters::New().Set("PreEndingBlockReadableIndex", 7);
                     a.LevelCompleted(3, "12", &p);
                 },
                 json{{"event", "level_completed"},
                      {"level", 3},
                      {"levelId", "12"},
                      {"params", {{"PreEndingBlockReadableIndex", 7}, {"level_id", "12"}}}}},
        SentCase{"LevelFailed", [](mk::AnalyticsManager& a) { a.LevelFailed(3, "12", nullptr); },
                 json{{"event", "level_failed"},
                      {"level", 3},
                      {"levelId", "12"},
                      {"params", {{"level_id", "12"}}}}},
        SentCase{"Transaction",
                 [](mk::AnalyticsManager& a) {
                     // The call names no level; the 3 in the expected line comes from the level
                     // prepared beforehand. Amounts stay numbers and sit at the top of the line,
                     // not under params.
                     a.Transaction("money", 52, 180, "level_complete_bonus_multiplier");
                 },
                 json{{"event", "transaction"},
                      {"type", "money"},
                      {"level", 3},
                      {"amount", 52},
                      {"finalAmount", 180},
                      {"source", "level_complete_bonus_multiplier"}}},
        SentCase{"InterstitialStarted", [](mk::AnalyticsManager& a) { a.InterstitialStarted(); }, nullptr},
        SentCase{"InterstitialCompleted", [](mk::AnalyticsManager& a) { a.InterstitialCompleted(); },
                 nullptr},
        SentCase{"InterstitialFailed", [](mk::AnalyticsManager& a) { a.InterstitialFailed(); }, nullptr},
        SentCase{"RewardedStarted", [](mk::AnalyticsManager& a) { a.RewardedStarted("Shop"); }, nullptr},
        SentCase{"RewardedCompleted", [](mk::AnalyticsManager& a) { a.RewardedCompleted("Shop"); }, nullptr},
        SentCase{"RewardedFailed", [](mk::AnalyticsManager& a) { a.RewardedFailed("Shop"); }, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
