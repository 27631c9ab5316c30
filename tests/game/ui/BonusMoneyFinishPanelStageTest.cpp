/*
 * Plays a won run through to the finish screen and checks the bonus offer that comes before the
 * upgrade stage: what it promises, what it pays and where it leads. The fixture earns money during
 * a run, finishes it, then presses the stage's buttons and steps the scene until the panel moves
 * on. Results are read back from the panel's current stage, the wallet and the recorded analytics
 * lines. Exact sums rely on set-up switching the random spread off.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreensTestScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/PlayerWallet.h"
#include "game/flow/LevelManager.h"
#include "game/marketing/AdsManager.h"
#include "game/marketing/MarketingManager.h"
#include "game/marketing/RewardedDummyPanel.h"
#include "game/ui/BonusMoneyFinishPanelStage.h"
#include "game/ui/UpgradeFinishPanelStage.h"
#include "support/TestPlatform.h"

namespace screenstest {
namespace {

namespace mk = TavikGames::Marketing;

// The real finish screen after a run that earned `earned` money, with no random spread.
class BonusStageTest : public ScreensTestScene {
protected:
    // The test platform goes in before the scene is built, so that the scene's own start-up
    // already meets it. A failed ASSERT in here makes gtest skip the test body, which is why the
    // tests use these pointers without checking them.
    void SetUp() override {
        support::InstallTestPlatform();
        ScreensTestScene::SetUp();
        ToMenu();
        Configs().FinishBonusMoneyRewardRandomnessPercent = 0.f;
        panel = ui->finishSuccessPanel.Get();
        ASSERT_NE(panel, nullptr);
        ASSERT_EQ(panel->finishPanelStages.size(), 2u);
        bonus = dynamic_cast<BonusMoneyFinishPanelStage*>(panel->finishPanelStages[0].Get());
        upgrade = dynamic_cast<UpgradeFinishPanelStage*>(panel->finishPanelStages[1].Get());
        ASSERT_NE(bonus, nullptr) << "the bonus comes first";
        ASSERT_NE(upgrade, nullptr);
        widget = bonus->moneyMultiplierWidget.Get();
        ASSERT_NE(widget, nullptr);
    }
    mk::AdsManager& Ads() { return *mk::MarketingManager::Ads(); }
    // The money has to come in between start and finish, because the offer is worked out from what
    // the level earned. A failed ASSERT in this helper returns from the helper alone; the calling
    // test carries on.
    void FinishRunWith(float earned) {
        manager->StartGameplay();
        Step(2);
        if (earned > 0.f) manager->MainWallet()->AddCurrency(IncomeData("test_earnings", earned, false));
        manager->gameplayController->FinishGameplay(true);
        ASSERT_EQ(manager->CurrentGameState(), GameState::FinishSuccess);
    }
    void WaitForRewardedAd() {
        ASSERT_TRUE(StepUntil([&] { return Ads().IsRewardedAdsReady; }, 60 * 10));
    }
    bool UntilPressable(engine::Button& button) {
        return StepUntil([&] { return button.IsInteractable(); }, 60 * 10);
    }
    engine::Button& RewardedClick() { return *bonus->rewardedButton->Button(); }
    engine::Button& NoThanksClick() { return *bonus->noThanksButton->Button(); }
    std::string RewardedLabel() { return bonus->rewardedButton->buttonText->text; }
    // The popup events of the bonus offer, in order, read back from the analytics lines.
    static std::vector<std::string> OfferEvents() {
        std::vector<std::string> names;
        // Lines without an activity_name fall back to an empty string and drop out, as do those of
        // other activities.
        for (const auto& line : support::SentAnalytics("custom"))
            if (line["params"].value("activity_name", "") == BonusMoneyFinishPanelStage::Key)
                names.push_back(line["name"]);
        return names;
    }
    // Holds the pointer in a known zone. The pause keeps later steps from swinging it away, and
    // the explicit check updates the multiplier at once, without a step. A test that wants the
    // swing back has to lift the pause itself.
    void PointerAt(float degrees) {
        widget->SetPauseState(true);
        widget->pointerRotateTransform->transform().SetLocalRotation(engine::math::Euler(0.f, 0.f, degrees));
        widget->CheckCurrentMultiplierValue();
    }

    FinishSuccessPanel* panel = nullptr;
    BonusMoneyFinishPanelStage* bonus = nullptr;
    UpgradeFinishPanelStage* upgrade = nullptr;
    RewardedMoneyMultiplierWidget* widget = nullptr;
};

TEST_F(BonusStageTest, DecliningMovesOnToTheUpgradeStageAndFinishesTheLevelOnce) {
    WaitForRewardedAd();
    FinishRunWith(40.f);
    EXPECT_EQ(panel->CurrentStage(), bonus);
    EXPECT_TRUE(bonus->IsStageEverPlayed()) << "revealed";
    EXPECT_EQ(bonus->BaseMoneyReward(), 40);
    EXPECT_TRUE(widget->IsPointerPlaying()) << "the pointer swings";
    EXPECT_EQ(OfferEvents(), std::vector<std::string>{"popup_shown"});
    EXPECT_FALSE(NoThanksClick().IsInteractable()) << "\"no thanks\" fades in late";

    ASSERT_TRUE(UntilPressable(NoThanksClick()));
    const float moneyBefore = manager->MainWallet()->CurrencyAmount();
    EXPECT_TRUE(NoThanksClick().Click());
    EXPECT_FALSE(widget->IsPointerPlaying());
    // An ad was ready before the run ended, so the button is off because of the decline and not
    // for lack of an ad.
    EXPECT_FALSE(RewardedClick().IsInteractable());
    EXPECT_EQ(OfferEvents(), (std::vector<std::string>{"popup_shown", "popup_rejected"}));
    ASSERT_TRUE(StepUntil([&] { return panel->CurrentStage() == upgrade; }, 60)) << "after the fade";
    EXPECT_FLOAT_EQ(bonus->CanvasGroup()->alpha, 0.f);
    EXPECT_FLOAT_EQ(manager->MainWallet()->CurrencyAmount(), moneyBefore) << "declining pays nothing";

    ASSERT_TRUE(UntilPressable(*upgrade->continueButton));
    upgrade->continueButton->Click();
    ASSERT_TRUE(StepUntil([&] { return manager->CurrentGameState() == GameState::Menu; }, 60));
    Step(30);
    EXPECT_EQ(LevelManager::Instance()->LinearLevelIndex(), 1) << "one level further, not two";
}

TEST_F(BonusStageTest, ALevelThatEarnedNothingSkipsTheOfferUnseen) {
    // No step runs between the finish and these checks, so the skip has to happen inside the
    // FinishGameplay call.
    FinishRunWith(0.f);
    EXPECT_EQ(panel->CurrentStage(), upgrade) << "straight to the next stage";
    EXPECT_FALSE(bonus->IsActive());
    EXPECT_FLOAT_EQ(bonus->CanvasGroup()->alpha, 0.f);
    EXPECT_FALSE(widget->IsPointerPlaying());
    EXPECT_TRUE(OfferEvents().empty()) << "no popup was shown";
}

TEST_F(BonusStageTest, WatchingTheAdBlastsTheMultipliedMoneyIntoTheWallet) {
    WaitForRewardedAd();
    FinishRunWith(35.f);
    // Subscribed after the run, so the 35 earned in play is not in the list and one entry means
    // one payout.
    std::vector<TransactionData> transactions;
    engine::Subscription sub = manager->MainWallet()->OnCurrencyChanged.Subscribe(
        [&](PlayerWallet&, const TransactionData& data) { transactions.push_back(data); });
    ASSERT_TRUE(UntilPressable(RewardedClick()));
    // The zone at -24 degrees is worth 1.5, and 35 * 1.5 = 52.5. Rounding halves to even gives 52,
    // where rounding halves up would give 53.
    PointerAt(-24.f);
    ASSERT_FLOAT_EQ(widget->CurrentMultiplierValue(), 1.5f);
    EXPECT_EQ(bonus->RewardedMoneyReward(), 52) << "52.5 goes to the even 52";
    widget->SetPauseState(false);

    EXPECT_TRUE(RewardedClick().Click());
    EXPECT_FALSE(widget->IsPointerPlaying()) << "the multiplier under the pointer stays fixed";
    // Steps still run while the ad opens, and the payout has to match this number, not one from a
    // pointer that moved on.
    const int promised = bonus->RewardedMoneyReward();
    auto* adPanel = Ads().rewardedDummyPanel.Get();
    ASSERT_TRUE(StepUntil([&] { return adPanel->IsShown(); }, 120));
    EXPECT_EQ(engine::Time::TimeScale(), 0.f);
    // The button has to become pressable while the time scale is 0, so its delay must not run on
    // scaled time.
    ASSERT_TRUE(UntilPressable(*adPanel->getRewardButton));
    adPanel->getRewardButton->Click();
    EXPECT_EQ(engine::Time::TimeScale(), 1.f);

    // No step follows the reward click, so the wallet is credited within that click and does not
    // wait for the coins to land.
    ASSERT_EQ(transactions.size(), 1u);
    EXPECT_EQ(transactions[0].SourceID, BonusMoneyFinishPanelStage::BlastSourceID);
    EXPECT_FLOAT_EQ(transactions[0].ChangeAmount, static_cast<float>(promised));
    EXPECT_EQ(transactions[0].CurrencyAnimation, CurrencyAnimation::Blast);
    EXPECT_TRUE(transactions[0].ScreenPosition.has_value()) << "the coins fly from the button";
    EXPECT_EQ(OfferEvents(), (std::vector<std::string>{"popup_shown", "popup_accepted"}));
    const auto sent = support::SentAnalytics("transaction");
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back()["source"], BonusMoneyFinishPanelStage::BlastSourceID);
    EXPECT_EQ(sent.back()["amount"], promised);

    Step(60 * 2);
    EXPECT_EQ(panel->CurrentStage(), bonus) << "the coins are still flying";
    ASSERT_TRUE(StepUntil([&] { return panel->CurrentStage() == upgrade; }, 60));
}

TEST_F(BonusStageTest, ARefusedAdTurnsTheButtonsBackOnAndTheMultiplierSwingsAgain) {
    FinishRunWith(20.f);
    Ads().IsAllAdsBlocked = true;
    ASSERT_TRUE(UntilPressable(NoThanksClick()));
    // Calling the handler directly keeps the test independent of whether the button would take a
    // click without an ad.
    bonus->RewardedButtonClicked();
    EXPECT_TRUE(widget->IsPointerPlaying());
    EXPECT_TRUE(bonus->rewardedButton->IsActive());
    EXPECT_TRUE(NoThanksClick().IsInteractable());
    EXPECT_EQ(panel->CurrentStage(), bonus) << "the offer stays";
    EXPECT_EQ(OfferEvents(), std::vector<std::string>{"popup_shown"});
}

TEST_F(BonusStageTest, ClosingTheAdEarlyPaysNothingAndTheOfferStays) {
    WaitForRewardedAd();
    FinishRunWith(20.f);
    ASSERT_TRUE(UntilPressable(RewardedClick()));
    RewardedClick().Click();
    auto* adPanel = Ads().rewardedDummyPanel.Get();
    ASSERT_TRUE(StepUntil([&] { return adPanel->IsShown(); }, 120));
    // Acceptance is reported with the reward and not with the click, so popup_shown stays the sole
    // event here.
    adPanel->closeButton->Click();
    EXPECT_TRUE(widget->IsPointerPlaying());
    EXPECT_TRUE(NoThanksClick().IsInteractable());
    EXPECT_EQ(panel->CurrentStage(), bonus);
    EXPECT_EQ(OfferEvents(), std::vector<std::string>{"popup_shown"});
}

TEST_F(BonusStageTest, TheRewardedButtonFollowsAdReadinessAndTheStage) {
    FinishRunWith(100.f);
    RewardedButton& button = *bonus->rewardedButton;
    engine::Image& greyed = *button.disabledImages.at(0);
    // The centre zone is worth 3, so a base of 100 gives the 300 in the label.
    PointerAt(0.f);
    if (!Ads().IsRewardedAdsReady) {
        EXPECT_EQ(RewardedLabel(), "Ads Not\nReady");
        EXPECT_FALSE(button.Button()->interactable);
        EXPECT_TRUE(greyed.Enabled());
        WaitForRewardedAd();
    }
    EXPECT_EQ(RewardedLabel(), "300 <sprite=0>") << "the amount shows once an ad is ready";
    EXPECT_TRUE(button.Button()->interactable);
    EXPECT_FALSE(greyed.Enabled());

    button.SetActiveState(false);
    EXPECT_FALSE(button.Button()->interactable);
    EXPECT_TRUE(greyed.Enabled());
    EXPECT_EQ(RewardedLabel(), "300 <sprite=0>") << "readiness alone decides the label";
}

// `base` is the earnings rounded to an integer; `reward` is that integer times the zone's
// multiplier, rounded again, both with halves to even. The order matters: 2.5 becomes 2 and then
// 6, while multiplying first would give 7.5 and so 8.
struct RewardCase {
    const char* name;
    float earned;
    float pointerAngle;
    int base;
    int reward;
};
// gtest finds this by argument-dependent lookup, so it has to stay in the struct's namespace;
// failures then show the row's name instead of raw bytes.
void PrintTo(const RewardCase& c, std::ostream* os) {
    *os << c.name;
}

class BonusReward : public BonusStageTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(BonusReward, IsTheRoundedLevelMoneyTimesTheZone) {
    const RewardCase& c = GetParam();
    FinishRunWith(c.earned);
    PointerAt(c.pointerAngle);
    EXPECT_EQ(bonus->BaseMoneyReward(), c.base);
    EXPECT_EQ(bonus->RewardedMoneyReward(), c.reward);
}

// Both 25 and -25 degrees give 1.5, so 33 makes 49.5, which goes to 50. The last row rounds 3.6 to
// 4 before tripling; tripling first would give 10.8 and so 11. Row names become test names, so
// they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Cases, BonusReward,
                         ::testing::Values(RewardCase{"HalfOf99GoesToEven50", 33.f, 25.f, 33, 50},
                                           RewardCase{"HalfOf105GoesToEven52", 35.f, -25.f, 35, 52},
                                           RewardCase{"CentreTriples", 100.f, 0.f, 100, 300},
                                           RewardCase{"SecondZoneDoubles", 10.f, -12.f, 10, 20},
                                           RewardCase{"BaseHalfGoesToEven", 2.5f, 0.f, 2, 6},
                                           RewardCase{"BaseRoundsUp", 3.6f, 0.f, 4, 12}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BonusStageTest, TheBaseMoneySpreadsWithinTheRandomnessPercent) {
    Configs().FinishBonusMoneyRewardRandomnessPercent = 10.f;
    FinishRunWith(100.f);
    int lowest = 1000, highest = 0;
    for (int i = 0; i < 400; ++i) {
        // Each call has to draw afresh from the level's earnings; spreading the previous result
        // again could drift out of 90 to 110.
        bonus->UpdateBaseMoney();
        lowest = std::min(lowest, bonus->BaseMoneyReward());
        highest = std::max(highest, bonus->BaseMoneyReward());
    }
    EXPECT_GE(lowest, 90);
    EXPECT_LE(highest, 110);
    // A base stuck at 100 would pass the two checks above, so these ask for draws well to both
    // sides of it.
    EXPECT_LT(lowest, 95) << "the spread is used";
    EXPECT_GT(highest, 105);
}

}  // namespace
}  // namespace screenstest
