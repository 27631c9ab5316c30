/*
 * Checks that the loading screen waits its set time, fills its bar and enters the menu once. Time
 * is counted in steps of a sixtieth of a second, so the 3 seconds take 180 steps.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ScreensTestScene.h"

namespace screenstest {
namespace {

using LoadingPanelTest = ScreensTestScene;

// The second state of a pair is the one entered, so this counts arrivals in the menu.
size_t MenuEntries(const std::vector<std::pair<GameState, GameState>>& states) {
    return static_cast<size_t>(std::count_if(states.begin(), states.end(),
                                             [](const auto& s) { return s.second == GameState::Menu; }));
}

TEST_F(LoadingPanelTest, LoadingEndsAfterItsDurationAndFillsTheBar) {
    LoadingPanel& loading = *ui->loadingPanel;
    ASSERT_FLOAT_EQ(loading.loadingDuration, 3.f);
    Step();
    Step(150);
    EXPECT_EQ(manager->CurrentGameState(), GameState::Loading);
    EXPECT_NEAR(loading.progressFill->anchorMax().x, 150.f / 180.f, 0.02f);
    Step(40);
    EXPECT_EQ(manager->CurrentGameState(), GameState::Menu);
    EXPECT_FALSE(loading.IsShown());
    for (const auto& panel : ui->allPanels())
        EXPECT_TRUE(panel->IsInitialized()) << panel->gameObject().Name();
}

TEST_F(LoadingPanelTest, ShowingAgainRestartsTheWaitInsteadOfLoadingTwice) {
    LoadingPanel& loading = *ui->loadingPanel;
    Step(90);
    loading.ShowPanel();
    // 90 + 150 steps exceed the 180 of the first wait, so still loading here proves the restart;
    // the new wait ends 30 steps later.
    Step(150);
    EXPECT_EQ(manager->CurrentGameState(), GameState::Loading) << "the wait started over";
    Step(60);
    EXPECT_EQ(manager->CurrentGameState(), GameState::Menu);
    Step(400);
    EXPECT_EQ(MenuEntries(states), 1u) << "loading finished once";
}

TEST_F(LoadingPanelTest, WaitsOnGameTime) {
    Step();
    engine::Time::SetTimeScale(0.f);
    // More than twice the normal wait, so a timer on unscaled time would have finished.
    Step(400);
    EXPECT_EQ(manager->CurrentGameState(), GameState::Loading) << "the paused game keeps loading";
    engine::Time::SetTimeScale(1.f);
    ToMenu();
}

}  // namespace
}  // namespace screenstest
