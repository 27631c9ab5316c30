/*
 * Checks the obstacles of a track: health counted in touches, barriers, patrols, spinners and
 * speed bands. Most tests use the ObstacleTest fixture, where Build makes a level from JSON pieces
 * and prepares it; the test then steps the world, with the player running only if gameplay was
 * started. The health and bad-axis tests need no level and put a single component into a bare
 * world. Expected positions and angles are worked out from the component's own speed and a rate of
 * 60 steps a second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "game/runner/RunnerLevel.h"
#include "game/track/HealthSystem.h"
#include "game/track/ObstacleDynamic.h"
#include "game/track/ObstacleManager.h"
#include "game/track/ObstacleRotator.h"
#include "game/track/ObstacleSpeedBand.h"
#include "game/track/ObstacleStatic.h"
#include "game/track/TrackTestLevel.h"
#include "support/LogLines.h"

namespace {

using playertest::World;
using tracktest::Level;
using tracktest::Piece;

ObstacleManager& Manager(World& world) {
    return *world.Level()->GetManager<ObstacleManager>();
}

// T must be the real type of the obstacle at that index, because the cast result is dereferenced
// directly. Indexes follow the manager's list, and at() throws past its end.
template <class T>
T& Obstacle(World& world, size_t index) {
    return *dynamic_cast<T*>(Manager(world).Obstacles().at(index).Get());
}

// Health over the configured number of touches: each touch takes one point, the last one is death,
// and a count of one or less makes the first touch fatal.
TEST(HealthSystemTest, TouchesCountDownToDeathAndEveryFurtherHitIsDeathAgain) {
    // healthsReported holds only the touches survived. With 3 health the reports are 2 and 1; the
    // third touch raises OnBecomeDead and no decrease, so a one-touch obstacle reports nothing.
    struct Case {
        float maxHealth;
        std::vector<float> healthsReported;
    };
    for (const Case& c : {Case{3.f, {2.f, 1.f}}, Case{1.f, {}}, Case{0.f, {}}}) {
        SCOPED_TRACE(c.maxHealth);
        support::GameWorld world;
        auto* health = world.scene.CreateGameObject("H")->AddComponent<HealthSystem>();
        health->Initialize(c.maxHealth);
        std::vector<float> reported;
        int deaths = 0;
        const auto onHealthDecreased = health->OnHealthDecreased.Subscribe([&](float now, float damage) {
            EXPECT_EQ(damage, 1.f);
            reported.push_back(now);
        });
        const auto onBecomeDead = health->OnBecomeDead.Subscribe([&] { ++deaths; });
        // Gives 3, 1 and 1 touches for the healths 3, 1 and 0: even an obstacle configured with 0
        // needs one touch to die.
        const int touchesToDie = std::max(1, int(c.maxHealth));
        for (int i = 0; i < touchesToDie; ++i) health->TakeDamage(1.f);
        EXPECT_EQ(reported, c.healthsReported);
        EXPECT_EQ(deaths, 1);
        health->TakeDamage(1.f);
        EXPECT_EQ(deaths, 2) << "a dead obstacle hit again says so again";
        EXPECT_EQ(health->MaxHealth(), c.maxHealth);
    }
}

class ObstacleTest : public ::testing::Test {
protected:
    // Must be called first in each test, since `world` is empty until then. The manager is checked
    // here because the Obstacle helper dereferences it.
    void Build(std::vector<nlohmann::json> pieces) {
        world = std::make_unique<World>(Level(std::move(pieces)));
        world->Prepare();
        ASSERT_NE(world->Player(), nullptr);
        ASSERT_NE(world->Level()->GetManager<ObstacleManager>(), nullptr);
    }
    std::unique_ptr<World> world;
};

// The player runs into a barrier, is knocked back, runs on, and after the third touch the barrier
// is hidden (not destroyed) and the way is clear.
TEST_F(ObstacleTest, ThirdTouchHidesTheBarrierAndThePlayerRunsOn) {
    Build({Piece("obstacles/Barrier", "Wall", 20.f)});
    auto& barrier = Obstacle<ObstacleStatic>(*world, 0);
    EXPECT_TRUE(barrier.IsInitialized());
    EXPECT_NEAR(barrier.transform().Position().z, 20.f, 1e-3f) << "placed on its road point";
    EXPECT_EQ(barrier.healthSystem->CurrentHealth(), 3.f);
    int knockBacks = 0;
    bool wasKnocked = false;
    world->gameplay->StartGameplay();
    // A knock-back lasts for more than one step, so only the change from not knocked to knocked is
    // counted. Counting every step with the effect on would give far more than 3.
    ASSERT_TRUE(world->StepUntil([&] {
        const bool knocked = world->Player()->IsUnderObstacleHitEffect();
        if (knocked && !wasKnocked) ++knockBacks;
        wasKnocked = knocked;
        return world->Player()->transform().Position().z > 25.f;
    }));
    EXPECT_EQ(knockBacks, 3);
    EXPECT_FALSE(barrier.gameObject().ActiveSelf()) << "hidden by the manager";
    // Because hiding does not remove it from the list, the barrier reference stays usable for the
    // health check that follows.
    EXPECT_EQ(Manager(*world).Obstacles().size(), 1u) << "a dead obstacle stays listed";
    EXPECT_LE(barrier.healthSystem->CurrentHealth(), 0.f);
}

TEST_F(ObstacleTest, AnObstacleBesideThePlayersLaneIsNeverTouched) {
    // The same barrier as in the test before, moved 1 to the side. Its health still being 3 after
    // the player has passed z = 25 shows that no touch was counted.
    Build({Piece("obstacles/Barrier", "Wall", 20.f, 1.f)});
    world->gameplay->StartGameplay();
    ASSERT_TRUE(world->StepUntil([&] { return world->Player()->transform().Position().z > 25.f; }));
    EXPECT_EQ(Obstacle<ObstacleStatic>(*world, 0).healthSystem->CurrentHealth(), 3.f);
    EXPECT_FALSE(world->Player()->IsUnderObstacleHitEffect());
}

TEST_F(ObstacleTest, PatrolGoesToItsEndAndBackForEver) {
    Build({Piece("obstacles/Patrol", "Patrol", 60.f)});
    auto& patrol = Obstacle<ObstacleDynamic>(*world, 0);
    EXPECT_EQ(patrol.MovementType(), MovementType::Dynamic);
    engine::Transform& block = *patrol.movingObject;
    EXPECT_EQ(block.LocalPosition(), patrol.start);
    // Seconds for one way, from distance over speed, then turned into steps: a path of 4 at speed
    // 2, for instance, would take 2 seconds or 120 steps. Rounding to whole steps is why the
    // positions are compared with a tolerance.
    const float leg = glm::length(patrol.end - patrol.start) / patrol.moveSpeed;
    const int legFrames = int(std::round(leg * 60.f));
    world->Step(legFrames);
    EXPECT_NEAR(block.LocalPosition().x, patrol.end.x, 0.05f) << "one leg reaches the end";
    world->Step(legFrames);
    EXPECT_NEAR(block.LocalPosition().x, patrol.start.x, 0.05f) << "the next leg comes back";
    // Half a leg more must take the block well away from the start, which tells a repeating patrol
    // from one that stops after a single round trip.
    world->Step(legFrames / 2);
    EXPECT_GT(std::fabs(block.LocalPosition().x - patrol.start.x), 0.5f) << "and it goes on";
}

TEST_F(ObstacleTest, SpinnerTurnsSmoothlyPastAFullTurn) {
    Build({Piece("obstacles/Spinner", "Spinner", 60.f)});
    auto& spinner = Obstacle<ObstacleStatic>(*world, 0);
    engine::Transform& arm = *spinner.rotator->rotatingObject;
    const float speed = spinner.rotator->rotationSpeed;
    // Steps for the given time, then reads the yaw as the signed angle between the fixed right
    // axis and the arm's turned one. The result wraps at 180 degrees, so two samples can't simply
    // be subtracted.
    const auto yawAfter = [&](float seconds) {
        world->Step(int(std::round(seconds * 60.f)));
        return engine::math::SignedAngle(engine::math::Right, arm.LocalRotation() * engine::math::Right,
                                         engine::math::Up);
    };
    // Samples a quarter turn apart, through the end of the first full turn.
    const float quarter = 90.f / speed;
    // Zero seconds steps nothing and only reads the starting yaw.
    float previous = yawAfter(0.f);
    // Six quarters make 540 degrees, which goes past the full turn. DeltaAngle takes the short way
    // across the wrap: from 170 to -100 is 90, not 270. The absolute value leaves the direction of
    // the spin open.
    for (int i = 0; i < 6; ++i) {
        const float now = yawAfter(quarter);
        EXPECT_NEAR(std::fabs(engine::math::DeltaAngle(previous, now)), 90.f, 2.f) << "quarter " << i;
        previous = now;
    }
    spinner.rotator->StopRotation();
    const engine::Quat stopped = arm.LocalRotation();
    world->Step(10);
    EXPECT_EQ(arm.LocalRotation(), stopped);
}

TEST(ObstacleRotatorTest, AnAxisOtherThanXYZIsReportedAndDoesNotSpin) {
    support::GameWorld world;
    support::LogLines log;
    engine::GameObject* object = world.scene.CreateGameObject("Spinner");
    engine::GameObject* arm = world.scene.CreateGameObject("Arm");
    arm->transform().SetParent(&object->transform());
    // The batch stays open while the axis and the arm are assigned, so the rotator's fields are
    // filled in before creation is completed.
    world.scene.BeginCreationBatch();
    auto* rotator = object->AddComponent<ObstacleRotator>();
    // 7 lies outside the named axes; the cast is the way to get such a value into the field, as
    // bad level data might.
    rotator->rotationAxis = static_cast<ObstacleRotator::Axis>(7);
    rotator->rotatingObject = &arm->transform();
    world.scene.EndCreationBatch();
    rotator->StartRotation();
    world.Step(30);
    EXPECT_EQ(arm->transform().LocalRotation(), engine::math::Identity);
    // Exactly one message after 30 steps: the error is not repeated on every step.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "none of X, Y, Z"), 1u);
}

// Entering a band sets the factor; leaving any band resets it to 1, even while the player still
// stands on an overlapping one.
TEST_F(ObstacleTest, SpeedBandFactorInAndOutWithOverlappingBands) {
    // Direction 1 turns the band into the slowing one; the "Fast" piece keeps the template's
    // direction.
    nlohmann::json backward = {{"ObstacleSpeedBand", {{"slideDirection", 1}}}};
    Build({Piece("obstacles/SpeedBand", "Fast", 15.f),
           Piece("obstacles/SpeedBand", "Slow", 19.f, 0.f, backward)});
    // Dividing by the base speed leaves just the multiplier, so the checks don't depend on how
    // fast the player runs.
    const auto factor = [&] {
        return world->Follower()->FinalSpeed().FinalValue() / world->Follower()->FinalSpeed().BaseValue();
    };
    const auto at = [&](float z) {
        return world->StepUntil([&] { return world->Player()->transform().Position().z >= z; });
    };
    world->gameplay->StartGameplay();
    ASSERT_TRUE(at(10.f));
    EXPECT_FLOAT_EQ(factor(), 1.f);
    ASSERT_TRUE(at(14.f));  // the fast band spans 12 .. 18, the slow one 16 .. 22
    EXPECT_FLOAT_EQ(factor(), world->configs.SpeedBandSpeedUpMultiplier);
    // At 17 the player stands on both bands and the one entered last sets the factor. Leaving the
    // first at 18 puts it back to 1, so at 19.5 the slow band no longer has an effect.
    ASSERT_TRUE(at(17.f));
    EXPECT_FLOAT_EQ(factor(), world->configs.SpeedBandSlowDownMultiplier);
    ASSERT_TRUE(at(19.5f));
    EXPECT_FLOAT_EQ(factor(), 1.f) << "leaving the fast band resets, though the slow one is underfoot";
    ASSERT_TRUE(at(24.f));
    EXPECT_FLOAT_EQ(factor(), 1.f);
    EXPECT_FALSE(world->Player()->IsUnderObstacleHitEffect()) << "bands never knock back";
}

TEST_F(ObstacleTest, SpeedBandStripesTileByLengthAndScroll) {
    Build({Piece("obstacles/SpeedBand", "Band", 40.f, 0.f, {{"ObstacleSpeedBand", {{"length", 12}}}})});
    auto& band = Obstacle<ObstacleSpeedBand>(*world, 0);
    // 4.8 repeats over a length of 12 is 0.4 per unit of length.
    EXPECT_NEAR(band.StripeScale().y, 4.8f, 1e-4f);
    const float before = band.StripeOffset().y;
    world->Step(10);
    const float after = band.StripeOffset().y;
    EXPECT_GE(after, 0.f);
    EXPECT_LT(after, 1.f);
    // The offset runs downward and wraps within 0 to 1, so adding 1 before fmod keeps the
    // difference positive. Ten steps are 1/6 second, which at 1.5 a second is 0.25: from 0.1 to
    // 0.85, for example, gives 0.1 - 0.85 + 1 = 0.25.
    EXPECT_NEAR(std::fmod(before - after + 1.f, 1.f), 1.5f * 10.f / 60.f, 1e-3f);
}

}  // namespace
