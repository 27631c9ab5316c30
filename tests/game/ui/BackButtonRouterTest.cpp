/*
 * Drives the real screens with a scripted key and checks what the back button does in the menu, in
 * a run and with popups open. SetUp brings the scene to the menu and finds the panels, ToGameplay
 * goes on to a run, and PressBack sends one whole key press. The tests follow which panel is shown
 * together with the game state and the time scale, which pausing sets to 0.
 */
#include <gtest/gtest.h>

#include "ScreensTestScene.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedInput.h"
#include "game/ui/BackButtonRouter.h"
#include "game/ui/PausePanel.h"
#include "game/ui/QuitQuestionPanel.h"
#include "game/ui/SettingsPopup.h"

namespace screenstest {
namespace {

// The parameter is the key to press, so every test here runs once for each key in the list at the
// end.
class BackButtonRouterTest : public ScreensTestScene, public ::testing::WithParamInterface<engine::Key> {
protected:
    void SetUp() override {
        // The base set-up and the move to the menu come first, because the panels are looked up in
        // the scene they produce.
        ScreensTestScene::SetUp();
        ToMenu();
        pause = Find<PausePanel>("PausePanel");
        quit = Find<QuitQuestionPanel>("QuitQuestionPanel");
        menuSettings = ui->menuPanel->settingsPopup.Get();
        ASSERT_NE(pause, nullptr);
        ASSERT_NE(quit, nullptr);
        ASSERT_NE(menuSettings, nullptr);
    }
    // The key is down for one step and up for the next, so two calls in a row count as two
    // separate presses and not as one held key.
    void PressBack() {
        engine::ScriptedInput::PressKey(GetParam());
        Step();
        engine::ScriptedInput::ReleaseKey(GetParam());
        Step();
    }
    void ToGameplay() {
        manager->StartGameplay();
        // Waits at most 600 steps for the state to change, then 30 more before the test goes on.
        ASSERT_TRUE(StepUntil([&] { return manager->CurrentGameState() == GameState::Gameplay; }, 600));
        Step(30);
    }

    PausePanel* pause = nullptr;
    QuitQuestionPanel* quit = nullptr;
    SettingsPopup* menuSettings = nullptr;
};

TEST_P(BackButtonRouterTest, InTheMenuAsksToQuitAndClosesTheQuestionAgain) {
    EXPECT_FALSE(quit->IsShown());
    PressBack();
    EXPECT_TRUE(quit->IsShown());
    PressBack();
    EXPECT_FALSE(quit->IsShown()) << "back closes the question instead of asking again";
    EXPECT_EQ(manager->CurrentGameState(), GameState::Menu);
}

TEST_P(BackButtonRouterTest, ClosesTheOpenPopupBeforeAskingAnything) {
    menuSettings->ShowPanel();
    PressBack();
    EXPECT_FALSE(menuSettings->IsShown());
    EXPECT_FALSE(quit->IsShown());
}

TEST_P(BackButtonRouterTest, PausesARunAndClosesItsPopupsNewestFirst) {
    ToGameplay();
    PressBack();
    ASSERT_TRUE(pause->IsShown());
    EXPECT_EQ(engine::Time::TimeScale(), 0.f);
    const double pausedAt = engine::Time::GameTime();
    Step(30);
    EXPECT_EQ(engine::Time::GameTime(), pausedAt) << "game time stands still under the pause panel";

    pause->SettingsButtonClicked();
    ASSERT_TRUE(pause->settingsPopup->IsShown());
    // Game time is stopped here, yet the press must still be handled, or a paused run could not be
    // left with the back button.
    PressBack();
    EXPECT_FALSE(pause->settingsPopup->IsShown());
    EXPECT_TRUE(pause->IsShown()) << "only the settings on top were closed";

    PressBack();
    EXPECT_FALSE(pause->IsShown());
    EXPECT_EQ(engine::Time::TimeScale(), 1.f);
    Step(5);
    EXPECT_GT(engine::Time::GameTime(), pausedAt) << "the run goes on";
    EXPECT_EQ(manager->CurrentGameState(), GameState::Gameplay);
}

TEST_P(BackButtonRouterTest, ResumeKeepsTimeThatWasAlreadyStopped) {
    ToGameplay();
    // Time is stopped before the pause panel opens, so resuming has to bring back the earlier
    // scale of 0 and not a fixed 1.
    engine::Time::SetTimeScale(0.f);  // the debug console is open
    PressBack();
    pause->ResumeButtonClicked();
    EXPECT_EQ(engine::Time::TimeScale(), 0.f);
}

INSTANTIATE_TEST_SUITE_P(EscapeAndPhoneBack, BackButtonRouterTest,
                         ::testing::Values(engine::Key::Escape, engine::Key::Back),
                         [](const ::testing::TestParamInfo<engine::Key>& info) {
                             // Gives the test names a readable ending, Escape or Back, in place of
                             // an index.
                             return info.param == engine::Key::Escape ? "Escape" : "Back";
                         });

}  // namespace
}  // namespace screenstest
