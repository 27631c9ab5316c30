/*
 * Runs dice obstacles in a small test level and checks how they gain value and how the player's
 * gun takes them over. A test calls Build first, which makes the world from JSON pieces, sets the
 * gun level and prepares the player; Obstacle and GunValues then read the live state. Values grow
 * through OnHit, called directly or by a real projectile. Collection is started either by raising
 * the player's OnCollectDice event or by letting the player run into the piece.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/player/PlayerDiceManager.h"
#include "game/player/Projectile.h"
#include "game/runner/RunnerLevel.h"
#include "game/track/DiceObject.h"
#include "game/track/ObstacleDice.h"
#include "game/track/ObstacleManager.h"
#include "game/track/ObstacleStatic.h"
#include "game/track/TrackTestLevel.h"

namespace {

using playertest::World;
using tracktest::Level;
using tracktest::Piece;

// The inner override goes to the ObstacleDice component on the piece's root, so the dice starts at
// `value` instead of the template's own number. The offset of 0 keeps it on the line the player
// runs along without steering.
nlohmann::json DiceBlock(const std::string& name, float distance, int value) {
    return Piece("obstacles/DiceBlock", name, distance, 0.f, {{"ObstacleDice", {{"diceStartValue", value}}}});
}

class ObstacleDiceTest : public ::testing::Test {
protected:
    // The gun level is stored before Prepare, so the preference is already there when the player
    // is set up. Level 0 gives a gun with one dice, the default level 2 one with three. ASSERT_NE
    // leaves only this helper, not the test that called it.
    void Build(std::vector<nlohmann::json> pieces, int gunLevel = 2) {
        world = std::make_unique<World>(Level(std::move(pieces)));
        engine::Prefs::SetInt("MainGun_UpgradeLevelIndex", gunLevel);
        world->Prepare();
        ASSERT_NE(world->Player(), nullptr);
    }
    // The index follows the manager's list, which the tests use in the order the pieces were given
    // to Build. T must be the real type of that obstacle, since the cast result is dereferenced at
    // once; an index past the end throws from at().
    template <class T>
    T& Obstacle(size_t index) {
        return *dynamic_cast<T*>(world->Level()->GetManager<ObstacleManager>()->Obstacles().at(index).Get());
    }
    PlayerDiceManager& Dice() { return *world->Player()->playerDiceManager; }
    std::vector<int> GunValues() {
        std::vector<int> out;
        for (const DiceObject* d : Dice().Dices()) out.push_back(d->CurrentDiceValue());
        return out;
    }
    std::unique_ptr<World> world;
};

// With the default targets {3, 5, 9, 14} a dice at 0 needs 3, 5, 9, 14, then 19, 24 ... per value.
TEST_F(ObstacleDiceTest, EachFullBarRaisesTheDiceByOneAlongTheContinuedTargets) {
    Build({DiceBlock("Dice", 60.f, 0)});
    auto& obstacle = Obstacle<ObstacleDice>(0);
    ASSERT_NE(obstacle.diceObject(), nullptr);
    EXPECT_TRUE(obstacle.diceObject()->IsObstacleDice());
    int value = 0;
    // For the target 3, a hit of 2 leaves the value at 0 and the bar at 2/3; the next hit of 1
    // completes it, raises the value to 1 and puts the progress back to 0. The following round
    // then needs 5.
    for (const float target : {3.f, 5.f, 9.f, 14.f, 19.f, 24.f}) {
        SCOPED_TRACE(target);
        EXPECT_FLOAT_EQ(obstacle.TargetProgressValue(), target);
        obstacle.OnHit(static_cast<int>(target) - 1);
        EXPECT_EQ(obstacle.diceObject()->CurrentDiceValue(), value) << "one short of the target";
        EXPECT_NEAR(obstacle.FillAmount(), (target - 1.f) / target, 1e-5f);
        obstacle.OnHit(1);
        EXPECT_EQ(obstacle.diceObject()->CurrentDiceValue(), ++value);
        EXPECT_EQ(obstacle.diceStartValue, value);
        EXPECT_EQ(obstacle.ProgressValue(), 0.f);
    }
    // Progress drops to 0 at once, but the shown fill lags behind it, so it is read only after
    // some steps.
    world->Step(30);
    EXPECT_EQ(obstacle.FillAmount(), 0.f) << "the bar empties once its fill to full is done";
}

TEST_F(ObstacleDiceTest, ABigHitRaisesOnlyOneValueAndDropsTheSurplus) {
    Build({DiceBlock("Dice", 60.f, 2)});
    auto& obstacle = Obstacle<ObstacleDice>(0);
    // At value 2 the target is 9, so a hit of 20 is 11 too many. Progress 0 afterwards shows that
    // those 11 are not carried toward the next target of 14.
    obstacle.OnHit(20);
    EXPECT_EQ(obstacle.diceObject()->CurrentDiceValue(), 3);
    EXPECT_EQ(obstacle.ProgressValue(), 0.f);
    EXPECT_FLOAT_EQ(obstacle.TargetProgressValue(), 14.f);
}

// Shots stop at every obstacle; a dice obstacle takes the number truncated, a barrier takes nothing.
TEST_F(ObstacleDiceTest, ShotsFeedDiceObstaclesAndBounceOffOthers) {
    Build({DiceBlock("Dice", 40.f, 0), Piece("obstacles/Barrier", "Wall", 40.f, 0.8f)});
    auto& dice = Obstacle<ObstacleDice>(0);
    auto& wall = Obstacle<ObstacleStatic>(1);
    struct Case {
        float x;
        bool onDice;
    };
    // Each shot takes the x of its obstacle. Both stand at road distance 40, the wall 0.8 to the
    // side, so x alone decides which one is hit.
    for (const Case& c :
         {Case{dice.transform().Position().x, true}, Case{wall.transform().Position().x, false}}) {
        SCOPED_TRACE(c.onDice ? "dice" : "wall");
        auto* shot = world->scene.CreateGameObject("Shot")->AddComponent<Projectile>();
        shot->Initialize();
        shot->transform().SetPosition({c.x, 0.9f, 30.f});
        shot->Prepare(40.f, {0.f, 0.f, 1.f}, 30.f);
        // The fraction shows the truncation: 2.9 must add 2 to the dice's progress, where rounding
        // would add 3.
        shot->SetProjectileValue(2.9f);
        // The shot is destroyed during the steps, so the raw pointer must not be used after them.
        // The handle can still be asked.
        const engine::Handle<Projectile> kept(shot);
        world->Step(30);
        EXPECT_FALSE(kept.Alive()) << "the shot stopped and, with no pool, was destroyed";
    }
    EXPECT_EQ(dice.ProgressValue(), 2.f);
    EXPECT_EQ(wall.healthSystem->CurrentHealth(), 3.f);
}

TEST_F(ObstacleDiceTest, ACollectedDiceTakesAFreeSlot) {
    Build({DiceBlock("Dice", 60.f, 5)}, 0);
    ASSERT_EQ(Dice().Dices().size(), 1u);
    // A model with three slots: two are free.
    world->Player()->CreateGunDataVisualFromInitialize(world->guns->GetGunData(GunType::Main, 2));
    // This comes after the new gun visual is made, because the dice move to whichever gun is
    // active now.
    Dice().TransferActiveDicesToNewActiveGun();
    auto& obstacle = Obstacle<ObstacleDice>(0);
    // Taken while the obstacle still exists; after the last steps `obstacle` refers to a destroyed
    // object and only the handle may be read.
    const engine::Handle<ObstacleDice> collected(&obstacle);
    world->Player()->OnCollectDice.Raise(&obstacle);
    // The values change as soon as the event is raised, before any step: the starting dice of 1
    // stays in slot 0 and the 5 goes to slot 1.
    EXPECT_EQ(GunValues(), (std::vector<int>{1, 5}));
    EXPECT_FALSE(obstacle.InteractionCollider->Enabled()) << "collected once";
    EXPECT_EQ(Dice().Dices().back()->transform().Parent(),
              world->Player()->ActiveGunVisual()->GetSlotTransformFromIndex(1));
    world->Step(60);
    EXPECT_FALSE(collected) << "the obstacle is gone once it has jumped onto the gun";
}

// On a full gun the collected dice replaces the weakest one if it is better, else it vanishes.
TEST_F(ObstacleDiceTest, OnAFullGunTheCollectedDiceReplacesTheWeakestOrVanishes) {
    Build({DiceBlock("Four", 60.f, 4), DiceBlock("AnotherFour", 80.f, 4)});
    auto all = Dice().Dices();
    ASSERT_EQ(all.size(), 3u);
    // 5, 2, 2 makes a tie for the weakest, which shows that the lower index is the one replaced.
    all[0]->SetDiceValue(5);
    all[1]->SetDiceValue(2);
    all[2]->SetDiceValue(2);
    world->Player()->OnCollectDice.Raise(&Obstacle<ObstacleDice>(0));
    EXPECT_EQ(GunValues(), (std::vector<int>{5, 4, 2})) << "the first of the weakest takes it at once";
    world->Step(2);
    // `all` is a copy of the list made before the swap, but its last dice was not replaced, so
    // this still changes the gun. With 5, 4, 6 the weakest equals the collected 4, and a tie is
    // not enough to replace it.
    all[2]->SetDiceValue(6);
    auto& second = Obstacle<ObstacleDice>(1);
    world->Player()->OnCollectDice.Raise(&second);
    EXPECT_EQ(GunValues(), (std::vector<int>{5, 4, 6})) << "not better than any: nothing changes";
    world->Step(60);
    EXPECT_NEAR(second.transform().LocalScale().x, 0.f, 1e-4f) << "it vanished on the road";
}

TEST_F(ObstacleDiceTest, RunningIntoADiceObstacleCollectsItWithoutAKnockBack) {
    Build({DiceBlock("Dice", 20.f, 9)});
    world->gameplay->StartGameplay();
    ASSERT_TRUE(world->StepUntil([&] { return world->Player()->transform().Position().z > 25.f; }));
    EXPECT_EQ(world->Player()->ObstacleHitsInRun(), 0);
    const std::vector<int> values = GunValues();
    // The three-slot gun is already full, so the 9 has to replace a weaker dice. The search leaves
    // open which slot it lands in.
    EXPECT_NE(std::find(values.begin(), values.end(), 9), values.end());
}

}  // namespace
