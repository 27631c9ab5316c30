#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Polyhedron.h"
#include "engine/tween/TweenFixture.h"
#include "game/track/DiceValueVisualizer.h"

namespace {

class DiceValueVisualizerTest : public testsupport::TweenFixture {
protected:
    DiceValueVisualizer& MakeDice() {
        auto& dice = *scene.CreateGameObject("Dice")->AddComponent<DiceValueVisualizer>();
        dice.Initialize(true);
        return dice;
    }
    // How far the die is from showing `value` to the player, in degrees.
    static float DegreesFrom(const DiceValueVisualizer& dice, int value) {
        const engine::Quat facing = dice.Solid()->OrientationFacing(
            size_t(value - 1), engine::math::Normalize(engine::Vec3(0.f, 0.35f, -1.f)), engine::math::Up);
        const engine::Quat now = dice.transform().Rotation();
        return std::max(engine::math::Angle(now * engine::math::Up, facing * engine::math::Up),
                        engine::math::Angle(now * engine::math::Forward, facing * engine::math::Forward));
    }
};

// A new value while the die still turns: the turn under way ends where it was going, and the die
// turns on from there to the new value.
TEST_F(DiceValueVisualizerTest, ANewValueEndsTheTurnUnderWayFirst) {
    DiceValueVisualizer& dice = MakeDice();
    DiceValueVisualizer& other = MakeDice();
    other.TurnToValue(5);
    dice.TurnToValue(2);
    Frame(0.03125f);
    dice.TurnToValue(3);
    EXPECT_NEAR(DegreesFrom(dice, 2), 0.f, 0.01f) << "the first turn is completed at once";
    EXPECT_GT(DegreesFrom(other, 5), 1.f) << "another die's turn goes on";
    Run(0.25f);
    EXPECT_NEAR(DegreesFrom(dice, 3), 0.f, 0.01f);
    EXPECT_NEAR(DegreesFrom(other, 5), 0.f, 0.01f);
}

}  // namespace
