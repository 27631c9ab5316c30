/*
 * Checks which panels, texts and camera view the UI manager shows as the game moves between
 * states. The tests reach the menu with ToMenu(), then change the state, raise stage or wallet
 * events directly, or click a button, and read the widgets afterwards. Many checks come straight
 * after the call with no step between, so they also fix that the UI reacts within the same call.
 * Where frames matter, as for the counter's animations, the test steps the scene itself.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "ScreensTestScene.h"
#include "engine/core/Format.h"
#include "game/economy/PlayerWallet.h"
#include "game/flow/LevelManager.h"
#include "game/runner/CameraController.h"

namespace screenstest {
namespace {

using UIManagerTest = ScreensTestScene;

// Which panels are shown, by name, for messages that say what went wrong.
std::string ShownPanels(const UIManager& ui) {
    // Names are joined with commas, so a second panel left open gives a text like "MenuPanel,
    // GameplayPanel" and fails a comparison with a single name.
    std::string out;
    for (const auto& panel : ui.allPanels())
        if (panel && panel->IsShown()) out += (out.empty() ? "" : ", ") + panel->gameObject().Name();
    return out.empty() ? "none" : out;
}

TEST_F(UIManagerTest, EveryPanelStartsHiddenAndLoadingShowsFirst) {
    EXPECT_EQ(ui->allPanels().size(), 6u);
    EXPECT_EQ(ShownPanels(*ui), "none") << "hidden at creation, whatever the scene says";
    Step();
    EXPECT_EQ(ShownPanels(*ui), "LoadingPanel");
    ToMenu();
    EXPECT_EQ(ShownPanels(*ui), "MenuPanel");
    EXPECT_EQ(errors, std::vector<std::string>{});
}

TEST_F(UIManagerTest, EachStateShowsItsOnePanel) {
    ToMenu();
    // The order matters a little: each case differs from the state before it, starting from Menu,
    // so every row is a real change and must also hide the panel of the row above.
    const struct {
        GameState state;
        const char* shown;
    } cases[] = {
        {GameState::Gameplay, "GameplayPanel"},
        {GameState::FinishSuccess, "FinishSuccessPanel"},
        {GameState::FinishFail, "FinishFailPanel"},
        {GameState::Menu, "MenuPanel"},
        {GameState::None, "none"},
        {GameState::Loading, "LoadingPanel"},
    };
    for (const auto& c : cases) {
        manager->ChangeCurrentGameState(c.state);
        EXPECT_EQ(ShownPanels(*ui), c.shown) << "state " << static_cast<int>(c.state);
    }
}

TEST_F(UIManagerTest, HidingSkipsHiddenPanelsUnlessForced) {
    ToMenu();
    std::map<std::string, int> hidden;
    // Holds the subscriptions until the test ends. It is declared after the map the callbacks
    // write to, so it is destroyed first and no callback can outlive its counter.
    std::vector<engine::Subscription> subscriptions_;
    for (const auto& panel : ui->allPanels()) {
        const std::string name = panel->gameObject().Name();
        // The name is captured by value because it is gone after this turn of the loop, while the
        // callback runs later.
        subscriptions_.push_back(panel->OnPanelHidden.Subscribe([&hidden, name] { ++hidden[name]; }));
    }
    ui->HideAllPanels(false);
    // Only the menu panel was shown, so an unforced hide raises one event in all.
    EXPECT_EQ(hidden, (std::map<std::string, int>{{"MenuPanel", 1}}));
    ui->HideAllPanels(false);
    EXPECT_EQ(hidden, (std::map<std::string, int>{{"MenuPanel", 1}}))
        << "already hidden panels are left alone";
    ui->HideAllPanels(true);
    EXPECT_EQ(hidden.size(), 6u);
    // The forced hide raises the event on all six panels, shown or not. The menu panel had one
    // from the first unforced hide, so it ends at 2 and the others at 1.
    for (const auto& [name, count] : hidden) EXPECT_EQ(count, name == "MenuPanel" ? 2 : 1) << name;
}

TEST_F(UIManagerTest, LevelHudIsMadeActiveOnEveryStateChange) {
    ToMenu();
    for (const GameState state : {GameState::Loading, GameState::Menu, GameState::Gameplay,
                                  GameState::FinishSuccess, GameState::FinishFail, GameState::None}) {
        // Switched off before each change, so the check cannot pass on what the previous state
        // left active.
        ui->levelHUD->gameObject().SetActive(false);
        manager->ChangeCurrentGameState(state);
        EXPECT_TRUE(ui->levelHUD->gameObject().ActiveSelf()) << "state " << static_cast<int>(state);
    }
}

TEST_F(UIManagerTest, YearPanelFollowsTheFakeGunFlagAndTheRunStage) {
    ToMenu();
    UIPanel& year = *ui->upgradeYearPanelController;
    int hides = 0;
    const auto onPanelHidden = year.OnPanelHidden.Subscribe([&] { ++hides; });
    // Raises the stage event by hand, which lets the test jump between stages without playing a
    // run up to them.
    auto stage = [&](GameplayStage s) { manager->gameplayController->OnGameplayStageChanged.Raise(s); };

    Configs().EnableMainPlayerFakeGun = true;
    manager->ChangeCurrentGameState(GameState::Menu);
    EXPECT_FALSE(year.IsShown()) << "never shown with the fake gun";
    stage(GameplayStage::Runner);
    EXPECT_FALSE(year.IsShown());
    // Clears the hides raised by the menu change and the Runner stage, so the count below belongs
    // to PreEnding alone.
    hides = 0;
    stage(GameplayStage::PreEnding);
    // The panel was already hidden, yet the event is still raised once: this stage hides it by
    // force, unlike an unforced HideAllPanels.
    EXPECT_EQ(hides, 1) << "still hidden at the pre-ending";

    Configs().EnableMainPlayerFakeGun = false;
    manager->ChangeCurrentGameState(GameState::Menu);
    EXPECT_TRUE(year.IsShown()) << "over the menu";
    EXPECT_TRUE(ui->menuPanel->IsShown());
    manager->ChangeCurrentGameState(GameState::Gameplay);
    EXPECT_TRUE(year.IsShown()) << "over the run";
    for (const GameplayStage hiding : {GameplayStage::PreEnding, GameplayStage::MiniGame}) {
        // The stage before left the panel hidden, or may have, so Runner brings it back first;
        // otherwise the check after the hiding stage would prove nothing.
        stage(GameplayStage::Runner);
        EXPECT_TRUE(year.IsShown());
        stage(hiding);
        EXPECT_FALSE(year.IsShown()) << "stage " << static_cast<int>(hiding);
    }
    // The panel is hidden from MiniGame at this point, so this shows that None does not bring it
    // back.
    stage(GameplayStage::None);
    EXPECT_FALSE(year.IsShown()) << "no stage changes nothing";
}

TEST_F(UIManagerTest, MenuShowsTheLevelAndTheMoneyAndPicksTheCameraView) {
    ToMenu();
    // Two different distances, so the camera's value tells which view was picked.
    Configs().CameraRunnerModeDistance = 9.f;
    Configs().CameraMenuModeDistance = 21.f;
    CameraController& camera = *ui->cameraController();

    // The menu is already the current state, but it was entered before the distances were set;
    // entering it again applies them.
    manager->ChangeCurrentGameState(GameState::Menu);
    EXPECT_FLOAT_EQ(camera.distance, 9.f) << "the first level shows the menu from the running camera";
    EXPECT_EQ(ui->levelText->text, "Level 1");
    EXPECT_EQ(ui->currencyHudWidget->currencyAmountText->text,
              engine::ToString(static_cast<int>(manager->MainWallet()->CurrencyAmount())));

    // The index counts from zero and the text from one, so index 4 reads "Level 5". It is also
    // past the first level, which switches the camera to the menu distance.
    LevelManager::Instance()->SetLinearLevelIndex(4);
    manager->ChangeCurrentGameState(GameState::Menu);
    EXPECT_FLOAT_EQ(camera.distance, 21.f);
    EXPECT_EQ(ui->levelText->text, "Level 5");
}

TEST_F(UIManagerTest, WalletChangesReachTheCounterByTheirAnimation) {
    ToMenu();
    PlayerWallet& wallet = *manager->MainWallet();
    CurrencyHudWidget& counter = *ui->currencyHudWidget;
    wallet.SetExactCurrency(100.f);
    EXPECT_FLOAT_EQ(counter.DisplayedAmount(), 100.f) << "no animation: the final amount at once";

    wallet.AddCurrencyWithSimpleAnim(IncomeData("test_text", 20.f, false), engine::Vec2(100.f, 100.f));
    EXPECT_FLOAT_EQ(counter.DisplayedAmount(), 100.f) << "text: counts up";
    // The target jumps to 100 + 20 at once while the displayed amount stays behind and catches up
    // within the 40 frames.
    EXPECT_FLOAT_EQ(counter.TargetAmount(), 120.f);
    Step(40);
    EXPECT_FLOAT_EQ(counter.DisplayedAmount(), 120.f);

    wallet.AddCurrencyWithBlast(IncomeData("test_blast", 30.f, false), engine::Vec2(200.f, 300.f));
    // Pool size less the inactive particles gives the coins now in flight.
    EXPECT_GT(counter.ParticlePool().size() - size_t(counter.CalculateInactiveParticleCount()), 0u)
        << "blast: coins fly";
    EXPECT_FLOAT_EQ(counter.TargetAmount(), 120.f) << "and count as they arrive";
    // The target climbs from 120 to 150 as coins land, and the shares must add up to exactly 150
    // for this to end before the 600-step limit.
    ASSERT_TRUE(StepUntil([&] { return counter.TargetAmount() == 150.f; }, 600));

    // A blast with no point to start from still counts, with a warning.
    wallet.OnCurrencyChanged.Raise(
        wallet, TransactionData(150.f, 5.f, "test_lost", CurrencyAnimation::Blast, std::nullopt));
    // The event was raised without going through the wallet's own methods. With no coins to wait
    // for, the target goes from 150 to 155 within the call.
    EXPECT_FLOAT_EQ(counter.TargetAmount(), 155.f);
    EXPECT_EQ(Problems("has no screen position"), 1u);
}

TEST_F(UIManagerTest, RetryOnTheFailPanelRebuildsTheSameLevel) {
    ToMenu();
    const int index = LevelManager::Instance()->LinearLevelIndex();
    manager->ChangeCurrentGameState(GameState::FinishFail);
    Step();
    ASSERT_TRUE(ui->finishFailPanel->retryButton->Click());
    EXPECT_EQ(manager->CurrentGameState(), GameState::Menu);
    // The last recorded change must lead straight from the fail state to the menu, with no state
    // in between.
    EXPECT_EQ(states.back(), std::make_pair(GameState::FinishFail, GameState::Menu));
    EXPECT_EQ(LevelManager::Instance()->LinearLevelIndex(), index);
    EXPECT_TRUE(ui->menuPanel->IsShown());
}

}  // namespace
}  // namespace screenstest
