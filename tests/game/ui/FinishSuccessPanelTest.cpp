/*
 * Checks how the finish screen leads from a won run to the next level through its upgrade stage. A
 * finished run shows the stage, its continue button becomes pressable after popping in, and a
 * click fades the stage out before the level is finished and the menu returns. Set-up leaves each
 * test inside a running level, so a test has only to finish it.
 */
#include <gtest/gtest.h>

#include "ScreensTestScene.h"
#include "engine/ui/CanvasGroup.h"
#include "game/flow/LevelManager.h"
#include "game/ui/UpgradeFinishPanelStage.h"

namespace screenstest {
namespace {

class FinishSuccessPanelTest : public ScreensTestScene {
protected:
    void SetUp() override {
        ScreensTestScene::SetUp();
        ToMenu();
        panel = ui->finishSuccessPanel.Get();
        ASSERT_NE(panel, nullptr);
        // These runs earn nothing, so the bonus offer passes unseen and the upgrade stage shows.
        stage = dynamic_cast<UpgradeFinishPanelStage*>(panel->finishPanelStages.back().Get());
        ASSERT_NE(stage, nullptr);
        manager->StartGameplay();
        Step(10);
    }
    void FinishRun() { manager->gameplayController->FinishGameplay(true); }
    int Level() const { return LevelManager::Instance()->LinearLevelIndex(); }

    FinishSuccessPanel* panel = nullptr;
    UpgradeFinishPanelStage* stage = nullptr;
};

TEST_F(FinishSuccessPanelTest, ContinueAfterTheRevealFinishesTheLevelOnce) {
    FinishRun();
    ASSERT_EQ(manager->CurrentGameState(), GameState::FinishSuccess);
    EXPECT_TRUE(panel->IsShown());
    EXPECT_EQ(panel->CurrentStage(), stage);
    EXPECT_TRUE(stage->IsStageEverPlayed()) << "revealed";
    EXPECT_FALSE(stage->continueButton->Click()) << "not pressable while it pops in";

    ASSERT_TRUE(StepUntil([&] { return stage->continueButton->IsInteractable(); }, 120));
    EXPECT_TRUE(stage->continueButton->Click());
    EXPECT_FALSE(stage->continueButton->Click()) << "not pressable while it fades out";
    // Calls the handler past the disabled button, so the stage itself has to ignore a second
    // continue during the fade; otherwise the level would be finished twice.
    stage->ContinueButtonClicked();
    EXPECT_EQ(manager->CurrentGameState(), GameState::FinishSuccess) << "the stage fades out first";
    ASSERT_TRUE(StepUntil([&] { return manager->CurrentGameState() == GameState::Menu; }, 60));
    Step(60);
    EXPECT_EQ(Level(), 1) << "one level further, not two";
    EXPECT_EQ(panel->CurrentStage(), nullptr);
    EXPECT_FALSE(stage->IsActive());
    EXPECT_FLOAT_EQ(stage->CanvasGroup()->alpha, 0.f);
}

TEST_F(FinishSuccessPanelTest, TheStageCanPlayAgainInTheNextLevel) {
    // The second round fails if the stage keeps its faded-out state or its block on repeated
    // clicks from the first.
    for (int level = 1; level <= 2; ++level) {
        FinishRun();
        ASSERT_TRUE(StepUntil([&] { return stage->continueButton->IsInteractable(); }, 120));
        stage->continueButton->Click();
        ASSERT_TRUE(StepUntil([&] { return manager->CurrentGameState() == GameState::Menu; }, 60));
        EXPECT_EQ(Level(), level);
        manager->StartGameplay();
        Step(5);
    }
}

TEST_F(FinishSuccessPanelTest, WithoutStagesTheLevelFinishesAtOnce) {
    panel->finishPanelStages.clear();
    FinishRun();
    // No step has run, so with no stage to wait for, the menu must be reached within the
    // FinishGameplay call.
    EXPECT_EQ(manager->CurrentGameState(), GameState::Menu);
    EXPECT_EQ(Level(), 1);
}

TEST_F(FinishSuccessPanelTest, TheSunTurnsWhileShown) {
    engine::Transform& sun = panel->chineseSun->transform();
    const engine::Quat before = sun.LocalRotation();
    Step(30);
    // The dot product of two equal unit quaternions is 1, so this says that the rotation has not
    // changed.
    EXPECT_NEAR(glm::dot(before, sun.LocalRotation()), 1.f, 1e-6f) << "still while hidden";
    FinishRun();
    Step(60);
    const float turned = engine::math::EulerAngles(sun.LocalRotation()).z;
    // Sixty steps make one second, and -15 degrees reads back as 345 in the range from 0 to 360.
    EXPECT_NEAR(turned, 345.f, 0.5f) << "a second at -15 degrees per second";
}

}  // namespace
}  // namespace screenstest
