/*
 * Checks the bar that shows how far the player is towards the next gun model, its two gun icons
 * and the dice that fly to it. Tests raise the year event with a target and a current value and
 * step time; an update from dice waits a second before it shows, any other starts at once. The
 * same gun collection travels with each event, so its level must be set before the update. The
 * flight tests hand over a line of real dice and follow them through the game camera until they
 * are destroyed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ScreensTestScene.h"
#include "engine/core/TemplateLibrary.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/player/GunDataCollection.h"
#include "game/runner/CameraController.h"
#include "game/ui/UpgradeYearPanelController.h"

namespace screenstest {
namespace {

class UpgradeYearPanelControllerTest : public ScreensTestScene {
protected:
    void SetUp() override {
        ScreensTestScene::SetUp();
        ToMenu();
        panel = ui->upgradeYearPanelController.Get();
        ASSERT_NE(panel, nullptr);
        // Stops here if a part is unset, since the helpers below use the images without checking.
        ASSERT_TRUE(panel->fillImage && panel->currentGunImage && panel->nextGunImage && panel->fillBarPos);
        guns = manager->gameplayController->mainGunCollection;
        ASSERT_NE(guns, nullptr);
    }
    float Fill() const { return panel->fillImage->fillAmount; }
    std::string CurrentIcon() const { return panel->currentGunImage->sprite.name; }
    std::string NextIcon() const { return panel->nextGunImage->sprite.name; }
    void Update(float target, float current, bool isFromDice) {
        manager->gameplayController->OnYearUpdated.Raise(target, current, guns, isFromDice);
    }
    // Steps whole seconds of frames, keeping the highest fill and panel scale seen.
    void StepSeconds(float seconds) {
        // Adding one half rounds to the nearest frame; a product that lands just under a whole
        // number, such as 95.99999 for 1.6 s, would otherwise lose a frame.
        for (int i = 0; i < static_cast<int>(seconds * 60.f + 0.5f); ++i) {
            Step();
            // The two peaks are never reset here, so a test that cares only about a later part
            // must clear them itself.
            highestFill = std::max(highestFill, Fill());
            highestScale = std::max(highestScale, panel->transform().LocalScale().x);
        }
    }
    engine::Camera& GameCamera() { return *manager->gameplayController->cameraController->GameCamera(); }

    UpgradeYearPanelController* panel = nullptr;
    GunDataCollection* guns = nullptr;
    float highestFill = 0.f;
    float highestScale = 0.f;
};

struct YearCase {
    const char* name;
    float target;
    float current;
    bool isFromDice;
    int gunLevel;
    float fill;
    const char* currentIcon;
    const char* nextIcon;
    // Found by GoogleTest when it prints a parameter, which then shows as its name instead of raw
    // bytes.
    friend void PrintTo(const YearCase& c, std::ostream* os) { *os << c.name; }
};

class YearFillTest : public UpgradeYearPanelControllerTest, public ::testing::WithParamInterface<YearCase> {};

TEST_P(YearFillTest, EndsWithTheFillAndIconsOfTheUpdate) {
    const YearCase& c = GetParam();
    guns->ForceSetUpgradeLevelIndex(c.gunLevel);
    Update(c.target, c.current, c.isFromDice);
    // Longer than the one-second wait of a dice update plus its animation, so both kinds of update
    // have settled.
    StepSeconds(1.6f);
    // The fill is current over target, held at 1: 2 of 8 gives 0.25, and 9 of 4 gives 1. A target
    // of zero or less counts as full.
    EXPECT_NEAR(Fill(), c.fill, 1e-5f);
    EXPECT_EQ(CurrentIcon(), c.currentIcon);
    // The next icon belongs to the following gun in the chain: level 1 shows a pistol and then a
    // rifle. Level 4 is the last and shows its own shotgun twice.
    EXPECT_EQ(NextIcon(), c.nextIcon);
}

// The shipped chain: pistol, pistol, rifle, shotgun, shotgun.
INSTANTIATE_TEST_SUITE_P(
    YearsPassing, YearFillTest,
    ::testing::Values(
        YearCase{"HalfWay", 10.f, 5.f, false, 0, 0.5f, "icons/pistol", "icons/pistol"},
        YearCase{"ModelJustReached", 10.f, 0.f, false, 1, 0.f, "icons/pistol", "icons/rifle"},
        YearCase{"FromDice", 8.f, 2.f, true, 2, 0.25f, "icons/rifle", "icons/shotgun"},
        YearCase{"PastTheThreshold", 4.f, 9.f, false, 3, 1.f, "icons/shotgun", "icons/shotgun"},
        YearCase{"LastModel", 10.f, 1.f, false, 4, 0.1f, "icons/shotgun", "icons/shotgun"},
        YearCase{"ZeroThresholdIsFull", 0.f, 0.f, false, 0, 1.f, "icons/pistol", "icons/pistol"},
        YearCase{"NegativeThresholdIsFull", -5.f, 0.f, true, 0, 1.f, "icons/pistol", "icons/pistol"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UpgradeYearPanelControllerTest, AModelReachedByDicePopsFillsUpAndDropsAfterASecond) {
    Update(10.f, 6.f, false);
    StepSeconds(0.5f);
    // Clears the peaks left by the first update, so those checked below come from the dice update
    // alone.
    highestFill = 0.f;
    highestScale = 0.f;
    Update(10.f, 0.f, true);
    StepSeconds(0.9f);
    EXPECT_FLOAT_EQ(Fill(), 0.6f) << "nothing moves before the second has passed";
    // Makes 1.5 s since the dice update, enough for the wait, the fill to full, the drop and the
    // pop to finish.
    StepSeconds(0.6f);
    EXPECT_GT(highestFill, 0.9f) << "the bar fills to full first";
    EXPECT_GT(highestScale, 1.05f) << "the panel pops";
    EXPECT_FLOAT_EQ(Fill(), 0.f);
    EXPECT_NEAR(panel->transform().LocalScale().x, 1.f, 1e-5f) << "and settles back";
}

TEST_F(UpgradeYearPanelControllerTest, AModelReachedWithoutDiceDropsTheBarAtOnce) {
    Update(10.f, 6.f, false);
    StepSeconds(0.5f);
    Update(10.f, 0.f, false);
    EXPECT_FLOAT_EQ(Fill(), 0.f);
    StepSeconds(0.5f);
    // The peak still includes the 0.6 of the first update, which is why the limit sits just above
    // it.
    EXPECT_LT(highestFill, 0.61f) << "no fill to full on the way";
}

TEST_F(UpgradeYearPanelControllerTest, AnUpdateCompletesThePreviousOneFirst) {
    Update(10.f, 2.f, false);
    Step();
    Update(10.f, 8.f, false);
    // Only one frame of the first fill had passed, and no step follows the second update, so the
    // bar can stand at 0.2 only because that update finished the first.
    EXPECT_FLOAT_EQ(Fill(), 0.2f) << "the first update ended where it was going";
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(Fill(), 0.8f);
}

TEST_F(UpgradeYearPanelControllerTest, APromptUpdateOverridesDiceUpdatesStillWaiting) {
    Update(10.f, 7.f, true);
    Step();
    Update(10.f, 3.f, false);
    // Runs past the second after which the waiting dice update would have moved the bar to 0.7.
    StepSeconds(1.6f);
    EXPECT_FLOAT_EQ(Fill(), 0.3f) << "the level was left before the dice update came";
}

TEST_F(UpgradeYearPanelControllerTest, TheMarkerRidesOnTheFillEdge) {
    Update(10.f, 5.f, false);
    StepSeconds(0.5f);
    const engine::Rect fill = panel->fillImage->GetComponent<engine::RectTransform>()->GetRect();
    // 5 of 10 fills half the bar, so the marker stands half the bar's width along.
    EXPECT_FLOAT_EQ(panel->fillBarPos->anchoredPosition().x, fill.width * 0.5f);
}

class SpreadDiceFlightTest : public UpgradeYearPanelControllerTest {
protected:
    // Builds a line of dice 0.6 apart and passes it on only when all of them are attached.
    engine::GameObject* SpreadLine(int dice) {
        engine::GameObject* line = scene.CreateGameObject("Line");
        line->transform().SetPosition({0.5f, 0.3f, 12.f});
        for (int i = 0; i < dice; ++i) {
            engine::GameObject* die =
                engine::TemplateLibrary::Default().Instantiate("dice/SpreadD6", scene, &line->transform());
            die->transform().SetLocalPosition({float(i) * 0.6f, 0.f, 0.f});
            // Kept as handles because the dice are destroyed during the test, and a handle can
            // still be asked whether its object is alive.
            flying.emplace_back(die);
        }
        manager->gameplayController->SpreadedObjectsToYearPanel(line->transform());
        return line;
    }
    std::vector<engine::Handle<engine::GameObject>> flying;
};

TEST_F(SpreadDiceFlightTest, DiceFlyUnderTheMarkerAndAreDestroyedWhenTheyArrive) {
    SpreadLine(3);
    StepSeconds(0.6f);
    // Taken in screen space, so it can be compared with dice that sit in the world.
    const engine::Vec2 marker =
        engine::RectTransformUtility::WorldToScreenPoint(nullptr, panel->GetFillImageCurrentPosition());
    for (const auto& die : flying) {
        ASSERT_TRUE(die.Alive());
        EXPECT_EQ(die->transform().Parent(), &GameCamera().transform()) << "the dice ride with the camera";
    }
    // At 0.95 s the dice are close to the bar but have not arrived; by 1.25 s, after the next
    // steps, they are gone.
    StepSeconds(0.35f);
    for (const auto& die : flying) {
        ASSERT_TRUE(die.Alive()) << "still on the way";
        const engine::Vec3 seen = GameCamera().WorldToScreenPoint(die->transform().Position());
        EXPECT_NEAR(seen.x, marker.x, 40.f) << "near the bar's fill edge";
        EXPECT_NEAR(seen.y, marker.y, 40.f);
    }
    StepSeconds(0.3f);
    for (const auto& die : flying) EXPECT_FALSE(die.Alive()) << "a die that arrived is destroyed";
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(SpreadDiceFlightTest, ALineGoneBeforeTheFlightIsLeftAlone) {
    engine::GameObject* line = SpreadLine(2);
    Step();
    // The dice are destroyed with their line a frame after the hand-over, and the steps below run
    // past the time a flight would take.
    scene.Destroy(line);
    StepSeconds(1.5f);
    for (const auto& die : flying) EXPECT_FALSE(die.Alive());
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace screenstest
