/*
 * Runs the popup offers in the real main scene and checks what a player's answer does to the
 * panels, the shared input blocker, the stored claims and the analytics. The fixture finds the two
 * offer panels, and ToMenuWithOffers switches both offers on in the configs and then steps the
 * game to the menu, where they appear. From there the tests press the claim or decline buttons,
 * with the dummy ad panel standing between a claim and its result. The parameterised suite at the
 * end passes gun records straight to the stats panel and reads back its texts and colours.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreensTestScene.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/marketing/AdsManager.h"
#include "game/marketing/MarketingManager.h"
#include "game/marketing/RewardedDummyPanel.h"
#include "game/offers/PopupOfferController.h"
#include "game/player/GunData.h"
#include "game/ui/ExamplePopupOfferPanel.h"
#include "game/ui/MathGateLimitPopupOfferPanel.h"
#include "game/ui/PopupOfferControllerPanel.h"
#include "support/TestPlatform.h"

namespace screenstest {
namespace {

namespace mk = TavikGames::Marketing;

// The real screens on readable level 2, the first of the session, with both offers allowed there.
class PopupOfferPanelTest : public ScreensTestScene {
protected:
    void SetUp() override {
        support::InstallTestPlatform();
        ScreensTestScene::SetUp();
        // The stored index counts from zero, so 1 is readable level 2. It is written before any
        // frame is stepped, so the loading that ToMenu waits for starts with it in place.
        engine::Prefs::SetInt("LinearLevelIndex", 1);
        offersPanel = ui->popupOfferControllerPanel.Get();
        ASSERT_NE(offersPanel, nullptr);
        // The size is a fatal check because the next lines index the vector; with fewer panels
        // SetUp ends here and nothing is read out of range.
        ASSERT_EQ(offersPanel->popupOfferPanels.size(), 2u);
        // The casts pin the order as well as the types: the power offer must be first and the gate
        // offer second, or a cast gives null and the asserts below stop the test.
        power = dynamic_cast<ExamplePopupOfferPanel*>(offersPanel->popupOfferPanels[0].Get());
        math = dynamic_cast<MathGateLimitPopupOfferPanel*>(offersPanel->popupOfferPanels[1].Get());
        ASSERT_NE(power, nullptr);
        ASSERT_NE(math, nullptr);
    }
    // The configs are changed before the menu is reached, since the offers are put up on arrival
    // there. Setting the flags after ToMenu would be too late for this session start.
    void ToMenuWithOffers() {
        Step();
        Configs().ExamplePopupCanShownAtSessionStart = true;
        Configs().MathGateLimitPopupCanShownAtSessionStart = true;
        ToMenu();
    }
    bool BlockerUp() const { return offersPanel->inputBlocker->gameObject().ActiveInHierarchy(); }
    // Steps until the button accepts input and returns false after 600 frames, which is ten
    // seconds at 60 frames a second. Callers wrap it in ASSERT_TRUE, because a click on a button
    // that is not yet interactable would prove nothing.
    bool UntilPressable(engine::Button& button) {
        return StepUntil([&] { return button.IsInteractable(); }, 60 * 10);
    }
    engine::Button& NoThanks(PopupOfferPanelBase& panel) { return *panel.noThanksButton->Button(); }
    engine::Button& Claim(PopupOfferPanelBase& panel) { return *panel.rewardedClaimButton->Button(); }
    // The analytics events sent with this origin, by name.
    static std::vector<std::string> EventsFor(const std::string& origin) {
        std::vector<std::string> names;
        // The origin must match exactly, so events of a panel and of its "_NoThanks" button land
        // in separate lists. Names keep the order of the log, which lets the tests compare whole
        // sequences.
        for (const auto& line : support::SentAnalytics("custom"))
            if (line["params"].value("activity_name", "") == origin) names.push_back(line["name"]);
        return names;
    }

    PopupOfferControllerPanel* offersPanel = nullptr;
    ExamplePopupOfferPanel* power = nullptr;
    MathGateLimitPopupOfferPanel* math = nullptr;
};

// Looks at the panels twice: on arrival, while the fade still runs, and half a second later, when
// alpha and touch must have settled.
TEST_F(PopupOfferPanelTest, BothOffersPopInTogetherBehindOneInputBlocker) {
    ToMenuWithOffers();
    EXPECT_TRUE(power->IsShown());
    EXPECT_TRUE(math->IsShown());
    EXPECT_TRUE(BlockerUp());
    EXPECT_LT(power->canvasGroup->alpha, 1.f) << "still fading in";
    Step(30);
    EXPECT_FLOAT_EQ(power->canvasGroup->alpha, 1.f);
    EXPECT_TRUE(power->canvasGroup->interactable) << "touchable once the pop-in ends";
    EXPECT_TRUE(power->statsInfoPanel->gameObject().ActiveInHierarchy()) << "a stat offer compares stats";
    EXPECT_FALSE(math->statsInfoPanel) << "the gate offer has none";
    EXPECT_TRUE(math->textBasedInfo->ActiveInHierarchy());
    // The shipped limits are 30, 40, 50, with index 0 stored.
    EXPECT_EQ(math->infoText->text,
              "Increases gate limit from\n<u><color=#333333>30</color></u> to <u><color=#119900> "
              "<size=45>40</size></color></u>");
    // The short label shows the offered limit itself, 40, and not the gain of 10 over the current
    // 30.
    EXPECT_EQ(math->popupInfoText->text, "+40");
    EXPECT_EQ(power->statsInfoPanel->levelText->text, "Level 2");

    // Starting the run with the offers unanswered counts as neither accepted nor rejected, so the
    // list still holds the single shown event.
    manager->StartGameplay();
    EXPECT_EQ(EventsFor("PopupOffer_PowerIncreasePopupOffer"), (std::vector<std::string>{"popup_shown"}));
}

TEST_F(PopupOfferPanelTest, TheBlockerStaysUntilTheLastOfferIsDeclined) {
    ToMenuWithOffers();
    ASSERT_TRUE(UntilPressable(NoThanks(*power)));
    EXPECT_TRUE(NoThanks(*power).Click());
    // No frame is stepped after the click: declining hides the panel and deactivates its object
    // within the call, without waiting for a fade.
    EXPECT_FALSE(power->IsShown());
    EXPECT_FALSE(power->gameObject().ActiveInHierarchy());
    EXPECT_TRUE(BlockerUp()) << "the gate offer is still up";
    ASSERT_TRUE(UntilPressable(NoThanks(*math)));
    EXPECT_TRUE(NoThanks(*math).Click());
    EXPECT_FALSE(BlockerUp());
    EXPECT_EQ(EventsFor("PopupOffer_MathGateLimitOffer"),
              (std::vector<std::string>{"popup_shown", "popup_rejected"}));
    EXPECT_EQ(EventsFor("PopupOffer_MathGateLimitOffer_NoThanks"),
              (std::vector<std::string>{"button_tapped"}));
    // The -1 is the fallback passed to GetInt, so getting it back means that declining recorded no
    // claimed level.
    EXPECT_EQ(engine::Prefs::GetInt("MathGateLimitOffer_LastClaimedLifetimeReadableLevelIndex", -1), -1);
}

// Takes both offers through the same ads manager, one after the other: the gate offer's ad is
// watched to its reward, the power offer's ad is closed early.
TEST_F(PopupOfferPanelTest, AWatchedAdClaimsTheOfferAndAnUnfinishedOneDeclinesIt) {
    ToMenuWithOffers();
    mk::AdsManager& ads = *mk::MarketingManager::Ads();
    ASSERT_TRUE(StepUntil([&] { return ads.IsRewardedAdsReady; }, 60 * 10));
    // Read before the claim so that the later check is relative: one claim moves the index up by
    // exactly one, whatever it started from.
    const int limitIndex = manager->gameplayController->MathGateLimitIndex();
    ASSERT_TRUE(UntilPressable(Claim(*math)));
    EXPECT_TRUE(Claim(*math).Click());
    EXPECT_FALSE(Claim(*math).IsInteractable()) << "no second press while the ad runs";
    auto* adPanel = ads.rewardedDummyPanel.Get();
    ASSERT_TRUE(StepUntil([&] { return adPanel->IsShown(); }, 120));
    ASSERT_TRUE(UntilPressable(*adPanel->getRewardButton));
    adPanel->getRewardButton->Click();
    // The reward click settles the offer in the same call. The panel is hidden and the index
    // raised before another frame runs.
    EXPECT_FALSE(math->IsShown());
    EXPECT_EQ(manager->gameplayController->MathGateLimitIndex(), limitIndex + 1);
    EXPECT_EQ(EventsFor("PopupOffer_MathGateLimitOffer"),
              (std::vector<std::string>{"popup_shown", "popup_accepted"}));

    // The first claim used an ad, so readiness is waited for again before the second offer is
    // pressed.
    ASSERT_TRUE(StepUntil([&] { return ads.IsRewardedAdsReady; }, 60 * 10));
    ASSERT_TRUE(UntilPressable(Claim(*power)));
    EXPECT_TRUE(Claim(*power).Click());
    ASSERT_TRUE(StepUntil([&] { return adPanel->IsShown(); }, 120));
    ASSERT_TRUE(adPanel->closeButton);
    ASSERT_TRUE(UntilPressable(*adPanel->closeButton));
    adPanel->closeButton->Click();
    EXPECT_FALSE(power->IsShown()) << "an ad closed early declines";
    EXPECT_EQ(engine::Prefs::GetInt("PowerIncreasePopupOffer_LastClaimedLifetimeReadableLevelIndex", -1), -1);
    // Both offers are answered now, one accepted and one declined, so nothing is left to hold the
    // blocker up.
    EXPECT_FALSE(BlockerUp());
}

TEST_F(PopupOfferPanelTest, AnOfferWithoutAPanelIsLoggedAndSkipped) {
    // Removed before the first frame, so the start-up check already misses it. Only the list entry
    // goes; the panel object stays in the scene, and math can still be asked whether it was shown.
    offersPanel->popupOfferPanels.pop_back();
    ToMenuWithOffers();
    EXPECT_TRUE(power->IsShown());
    EXPECT_FALSE(math->IsShown());
    EXPECT_EQ(Problems("\"MathGateLimitOffer\" has no panel"), 2u) << "at start-up and when it asked";
}

// One pair of gun records with the texts expected from it; powerHigher tells whether the offered
// power must take the "higher" colour or the "same" one.
struct StatLineCase {
    const char* name;
    int currentLevel;
    float currentPower, offeredPower;
    float currentRate, offeredRate;
    const char* previousPower;
    const char* nextPower;
    bool powerHigher;
    const char* nextRate;
};

class PopupStatsLines : public PopupOfferPanelTest, public ::testing::WithParamInterface<StatLineCase> {};

TEST_P(PopupStatsLines, ShowTheValuesAndColourWhatRises) {
    const StatLineCase& c = GetParam();
    ToMenu();
    // With real values off, the panel may show a figure that differs from the record, as the
    // falling rate case expects.
    Configs().OfferPopupsDisplayRealValues = false;
    GunData current, offered;
    current.levelIndex = c.currentLevel;
    offered.levelIndex = c.currentLevel + 1;
    current.power = c.currentPower;
    offered.power = c.offeredPower;
    current.rate = c.currentRate;
    offered.rate = c.offeredRate;
    PopupStatsInfoPanel& stats = *power->statsInfoPanel;
    stats.SetStatValues(current, offered, true);
    const PopupStatInfoLine& line = *stats.powerStatInfoLine;
    EXPECT_EQ(line.previousValueText->text, c.previousPower);
    EXPECT_EQ(line.nextValueText->text, c.nextPower);
    // Together the two checks demand exactly one of the two colours; they would also fail if both
    // colours were set alike.
    EXPECT_EQ(line.nextValueText->color == line.higherValueColor, c.powerHigher);
    EXPECT_EQ(line.nextValueText->color == line.sameValueColor, !c.powerHigher);
    EXPECT_EQ(stats.rateStatInfoLine->nextValueText->text, c.nextRate);
    EXPECT_EQ(offered.rate, c.offeredRate) << "the caller's record is a copy";
}

// In FallingRateShownRising the rate drops from 3 to 2 but is shown as 4, which is 3 plus the
// difference of 1. In NoCurrentLevel the index -1 makes the previous power read "0" although the
// record holds 1.5, so an equal offered power of 1.5 still counts as higher.
INSTANTIATE_TEST_SUITE_P(
    Cases, PopupStatsLines,
    ::testing::Values(StatLineCase{"Rising", 0, 1.2f, 1.5f, 2.f, 3.f, "1.2", "1.5", true, "3"},
                      StatLineCase{"Equal", 0, 1.5f, 1.5f, 2.f, 2.f, "1.5", "1.5", false, "2"},
                      StatLineCase{"FallingRateShownRising", 0, 1.f, 2.f, 3.f, 2.f, "1", "2", true, "4"},
                      StatLineCase{"NoCurrentLevel", -1, 1.5f, 1.5f, 2.f, 2.f, "0", "1.5", true, "2"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace screenstest
