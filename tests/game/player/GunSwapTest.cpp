#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/player/GunDataVisual.h"
#include "game/player/PlayerDiceManager.h"
#include "game/player/PlayerTestWorld.h"
#include "game/track/DiceObject.h"

namespace {

using playertest::World;

std::vector<std::pair<std::string, nlohmann::json>> Road() {
    return {{"levels/GunSwapRoad", playertest::LevelTemplate({playertest::Piece("Straight40", "Road")})}};
}

class GunSwapTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.Prepare();
        ASSERT_NE(world.Player(), nullptr);
        ASSERT_NE(Player().ActiveGunVisual(), nullptr);
    }
    MainPlayerController& Player() { return *world.Player(); }
    // Gun models under the gun parent that are still in the scene.
    int ModelsShown() {
        int count = 0;
        for (engine::Transform* child : Player().gunVisualParentTransform->Children())
            count += child->gameObject().GetComponent<GunDataVisual>() != nullptr;
        return count;
    }
    World world{Road()};
};

// Year points of the run evolve the gun: a second later the next model is in the hand, with the
// dice on its slots; the next level starts from the stored model again.
TEST_F(GunSwapTest, AnEvolutionInTheRunSwapsTheModelAfterASecond) {
    EXPECT_EQ(Player().ShownGunLevel(), 0);
    world.gameplay->IncreaseCollectedYearsInLevel(static_cast<int>(world.configs.YearValuesToEvolve[0]));
    world.Step(30);
    EXPECT_EQ(Player().ShownGunLevel(), 0) << "not before a second has passed";
    world.Step(60);
    EXPECT_EQ(Player().ShownGunLevel(), 1);
    world.Step(30);
    EXPECT_EQ(ModelsShown(), 1) << "the old model is gone once it has turned away";
    const GunDataVisual& gun = *Player().ActiveGunVisual();
    for (const DiceObject* d : Player().playerDiceManager->Dices())
        EXPECT_EQ(d->transform().Parent(), gun.GetSlotTransformFromIndex(0));
    world.gameplay->UnloadGameplay();
    world.Prepare();
    EXPECT_EQ(world.Player()->ShownGunLevel(), 0);
}

// A swap started while the last one still turns finishes that one at once, and its old model does
// not stay behind.
TEST_F(GunSwapTest, ASwapDuringASwapLeavesOnlyTheNewestModel) {
    Player().CreateGunDataVisual(world.guns->GetGunData(GunType::Main, 1));
    world.Step(3);
    Player().CreateGunDataVisual(world.guns->GetGunData(GunType::Main, 2));
    world.Step(60);
    EXPECT_EQ(ModelsShown(), 1);
    EXPECT_EQ(Player().ShownGunLevel(), 2);
    EXPECT_NEAR(Player().ActiveGunVisual()->transform().LocalEulerAngles().y, 0.f, 1e-3f);
}

}  // namespace
