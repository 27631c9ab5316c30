/*
 * Fires single projectiles at gates, boxes and breakable blocks to check what stops a shot, what
 * the target takes from it and which number the shot shows. Fire makes a prepared shot just before
 * z = 0 and Fly steps it across, so a target has to be placed there before Fly runs. The tests
 * keep the shot by a handle, which turns false once the object is destroyed, and that is how they
 * see that it stopped.
 */
#include <gtest/gtest.h>

#include "engine/core/TemplateLibrary.h"
#include "game/ending/PreEndingRoadBreakable.h"
#include "game/player/Projectile.h"
#include "game/track/TrackTestWorld.h"

namespace {

using tracktest::Lane;
using tracktest::TrackWorld;

// A shot without a pool (destroyed when it stops), one unit before z = 0, flying along +z.
class ProjectileTest : public ::testing::Test {
protected:
    TrackWorld world;

    engine::Handle<Projectile> Fire(float value, float x = 1.f, float speed = 10.f) {
        engine::GameObject* object =
            engine::TemplateLibrary::Default().Instantiate("player/Projectile", world.scene);
        Projectile* shot = object ? object->GetComponent<Projectile>() : nullptr;
        // EXPECT is used because ASSERT cannot leave a function that returns a value. The empty
        // handle below reports the failure to the caller.
        EXPECT_NE(shot, nullptr) << "the game's projectile template";
        if (!shot) return {};
        shot->Initialize();
        shot->transform().SetPosition({x, 1.f, -1.f});
        shot->Prepare(speed, engine::math::Forward, 100.f);
        shot->SetProjectileValue(value);
        return engine::Handle<Projectile>(shot);
    }
    // Enough frames to cross z = 0 at 10 units a second.
    void Fly() { world.Step(12); }
};

TEST_F(ProjectileTest, AGateTakesTheValueOnTheLaneItHitsAndStopsTheShot) {
    MathGate& gate = world.AddGate({Lane("PowerMathGateType", MathOperation::Add, 5.f),
                                    Lane("PowerMathGateType", MathOperation::Substract, 3.f)});
    // x = 1 lies right of the centre line and so in the second lane; the first lane must keep its
    // 5.
    const engine::Handle<Projectile> shot = Fire(2.f, 1.f);
    Fly();
    EXPECT_FALSE(shot) << "a gate stops the shot";
    EXPECT_FLOAT_EQ(gate.MathGateSubs()[0]->OperationNumber, 5.f);
    // -3 raised by 2 is -1, so the lane still subtracts, now with 1.
    EXPECT_EQ(gate.MathGateSubs()[1]->Operation, MathOperation::Substract);
    EXPECT_FLOAT_EQ(gate.MathGateSubs()[1]->OperationNumber, 1.f) << "the right lane, -3 shot with 2";
}

// What each kind of collider on the shot's layers does to it.
struct TargetCase {
    // Also used as the name of the test case, so it may hold only letters, digits and underscores.
    const char* layer;
    bool stopsTheShot;
};

// Joins the fixture with a parameter, so the layer cases can use Fire and Fly.
class ProjectileTargetTest : public ProjectileTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(ProjectileTargetTest, StopsOnlyOnWhatItCanHit) {
    world.AddBox(GetParam().layer, 0.f);
    const engine::Handle<Projectile> shot = Fire(3.f);
    Fly();
    EXPECT_EQ(!shot, GetParam().stopsTheShot);
    // A surviving handle is not enough, since a shot held up at the box would also survive; it
    // must have moved past.
    if (shot) {
        EXPECT_GT(shot->transform().Position().z, 0.1f) << "it flew on through";
    }
}

INSTANTIATE_TEST_SUITE_P(Layers, ProjectileTargetTest,
                         ::testing::Values(TargetCase{"ProjectileBlocker", true},
                                           TargetCase{"Obstacle", false}, TargetCase{"MiniGameItem", false},
                                           TargetCase{"Default", false}),
                         [](const auto& info) { return std::string(info.param.layer); });

TEST_F(ProjectileTest, ABlockTakesTheValueRoundedHalfToEven) {
    // The halves show the rule: 2.5 goes down to 2 and 3.5 goes up to 4. Always rounding halves up
    // would give 3 for the first, and cutting off the fraction would give 3 for the second.
    for (const auto& [value, damage] : {std::pair{2.5f, 2}, std::pair{3.5f, 4}, std::pair{2.4f, 2}}) {
        engine::GameObject* object = world.AddBox("PreEndingBreakable", 0.f);
        PreEndingRoadBreakable* block = object->AddComponent<PreEndingRoadBreakable>();
        block->Initialize(100, 0.f);
        const engine::Handle<Projectile> shot = Fire(value);
        Fly();
        EXPECT_FALSE(shot);
        EXPECT_EQ(block->CurrentHealth(), 100 - damage) << "value " << value;
        // Removed at once, so the next shot meets only its own block with its full 100 health.
        world.scene.DestroyImmediate(object);
    }
}

TEST_F(ProjectileTest, AShotThatDidNotMoveHitsNothing) {
    MathGate& gate = world.AddGate({Lane("PowerMathGateType", MathOperation::Add, 5.f)});
    const engine::Handle<Projectile> shot = Fire(2.f);
    shot->transform().SetPosition({0.f, 1.f, 0.f});
    // Start and end are the same point at the gate, so the path has no length. A hit would have
    // raised the lane to 7.
    shot->CheckHit(shot->transform().Position(), shot->transform().Position());
    EXPECT_TRUE(shot);
    EXPECT_FLOAT_EQ(gate.MathGateSubs()[0]->OperationNumber, 5.f);
}

TEST_F(ProjectileTest, ShowsItsNumberAndTheLargestItHasForBiggerValues) {
    const engine::Handle<Projectile> shot = Fire(1.f);
    // Gives the index of the number object that is switched on, or -1 if none is.
    const auto shown = [&] {
        int active = -1;
        for (size_t i = 0; i < shot->numbers.size(); ++i)
            if (shot->numbers[i]->ActiveSelf()) active = static_cast<int>(i);
        return active;
    };
    ASSERT_EQ(shot->numbers.size(), 21u) << "the template holds 0 to 20";
    // Fractions show the whole number below, 2.5 as 2 and 6.5 as 6, while 27 falls back to the
    // last number, 20.
    for (const auto& [value, expected] : {std::pair{3.f, 3}, std::pair{2.5f, 2}, std::pair{20.f, 20},
                                          std::pair{27.f, 20}, std::pair{6.5f, 6}}) {
        shot->SetProjectileValue(value);
        EXPECT_EQ(shown(), expected) << "value " << value;
    }
}

}  // namespace
