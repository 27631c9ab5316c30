/*
 * Checks lanes whose number is protected by a layered shield. A shot passed to IncreaseGateValue
 * first takes health from the shield, and only what is left over moves the number. LayeredLane
 * builds the lane and gives it health before the gate is initialised, so settings that shape the
 * shield must be in the configs before it is called. Shattered layers turn into physics bodies,
 * and those tests step the world to watch them fly, land and disappear.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/RectTransform.h"
#include "game/track/MathGateLayerObjectContainer.h"
#include "game/track/MathGateSubLayered.h"
#include "game/track/TrackTestWorld.h"

namespace {

using tracktest::Lane;
using tracktest::TrackWorld;

// A lane of the shipped layered template: four layers of 25 each under a maximum of 100.
class MathGateSubLayeredTest : public ::testing::Test {
protected:
    TrackWorld world;

    // Without a cap, whatever gets past the shield shows up in full in the number.
    void SetUp() override { world.configs.EnableMathGateLimit = false; }

    // Makes a gate with one lane from the layered template. The lane belongs to the world, so the
    // reference is good only as long as the fixture.
    MathGateSubLayered& LayeredLane(float health, float number = 5.f) {
        MathGate& gate = world.BuildGate({Lane("PowerMathGateType", MathOperation::Add, number)},
                                         "track/MathGateLaneLayered");
        auto* lane = dynamic_cast<MathGateSubLayered*>(gate.MathGateSubs().front().Get());
        EXPECT_NE(lane, nullptr) << "the layered template makes a MathGateSubLayered";
        // Has to come before Initialize, which sets up the shield from this health.
        lane->health = health;
        gate.Initialize();
        return *lane;
    }
};

// One row of shots with the shield before and after. A layer stands as long as any of its health
// is left, so the count is health divided by 25, rounded up: 60 gives 3, 55 still gives 3 and 50
// gives 2.
struct ShieldCase {
    const char* name;
    float maxHealth;
    float health;
    std::vector<float> shots;
    int standingBefore;
    int standingAfter;
    float healthAfter;
    float numberAfter;  // the lane started at +5
};

class MathGateSubLayeredShieldTest : public MathGateSubLayeredTest,
                                     public ::testing::WithParamInterface<ShieldCase> {};

TEST_P(MathGateSubLayeredShieldTest, ShotsEatTheShieldBeforeTheNumber) {
    const ShieldCase& c = GetParam();
    // Set before the lane is made, because the health of each layer is worked out from this
    // maximum.
    world.configs.MathGateLayeredMaxHealth = c.maxHealth;
    MathGateSubLayered& lane = LayeredLane(c.health);
    MathGateLayerObjectContainer* shield = lane.ActiveContainer();
    ASSERT_NE(shield, nullptr);
    EXPECT_EQ(shield->CurrentActiveLayerCount(), c.standingBefore);
    for (float shot : c.shots) lane.IncreaseGateValue(shot);
    EXPECT_EQ(shield->CurrentActiveLayerCount(), c.standingAfter);
    // Layers that never stood, such as the first one at 60 of 100, don't count as demolished.
    EXPECT_EQ(shield->DemolishedLayerCount(), c.standingBefore - c.standingAfter);
    EXPECT_FLOAT_EQ(lane.CurrentHealth(), c.healthAfter);
    EXPECT_FLOAT_EQ(lane.OperationNumber, c.numberAfter);
}

// In the overflow case 70 - 60 = 10 gets through and 5 becomes 15. Health of 150 is cut to 100, so
// a shot of 10 leaves 90 and all four layers. With a maximum of 0 the shield is one layer of
// health 1, so a shot of 3 loses 1 to it and the number becomes 5 + 2 = 7.
INSTANTIATE_TEST_SUITE_P(
    Shields, MathGateSubLayeredShieldTest,
    ::testing::Values(ShieldCase{"ASmallShotBreaksOneLayer", 100.f, 60.f, {10.f}, 3, 2, 50.f, 5.f},
                      ShieldCase{"AShotWithinALayerBreaksNone", 100.f, 60.f, {5.f}, 3, 3, 55.f, 5.f},
                      ShieldCase{"OverflowReachesTheNumber", 100.f, 60.f, {70.f}, 3, 0, 0.f, 15.f},
                      ShieldCase{"AnExactShotLeavesTheNumber", 100.f, 60.f, {60.f}, 3, 0, 0.f, 5.f},
                      ShieldCase{
                          "ShotsAfterTheShieldGoStraightThrough", 100.f, 60.f, {60.f, 4.f}, 3, 0, 0.f, 9.f},
                      ShieldCase{"HealthAboveTheMaximumIsCut", 100.f, 150.f, {10.f}, 4, 4, 90.f, 5.f},
                      ShieldCase{"NoHealthNoShield", 100.f, 0.f, {3.f}, 0, 0, 0.f, 8.f},
                      ShieldCase{"NoMaximumMeansOneLayerOfOne", 0.f, 60.f, {3.f}, 1, 0, 0.f, 7.f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MathGateSubLayeredTest, AMaximumOfNothingIsReportedNotDividedBy) {
    // A negative maximum gets the same fallback as zero in the cases above, and an error in the
    // log as well.
    world.configs.MathGateLayeredMaxHealth = -5.f;
    MathGateSubLayered& lane = LayeredLane(60.f);
    EXPECT_FLOAT_EQ(lane.ActiveContainer()->HealthPerLayer(), 1.f);
    EXPECT_TRUE(world.log.Contains(engine::LogLevel::Error, "one layer of health 1"));
}

TEST_F(MathGateSubLayeredTest, TheOutermostStandingLayerShattersFirst) {
    MathGateSubLayered& lane = LayeredLane(60.f);
    const auto& layers = lane.ActiveContainer()->mathGateLayerObjects;
    ASSERT_EQ(layers.size(), 4u);
    EXPECT_FALSE(layers[0]->IsVisible()) << "the first layer does not stand at 60 of 100";
    lane.IncreaseGateValue(10.f);
    // Index 0 is outermost but isn't standing, so index 1 is the first that can break. The shot
    // takes health from 60 to 50, which is exactly two layers.
    EXPECT_TRUE(layers[1]->IsDemolished());
    EXPECT_FALSE(layers[2]->IsDemolished());
    EXPECT_FALSE(layers[3]->IsDemolished());
}

TEST_F(MathGateSubLayeredTest, FragmentsFlyFreeAndAreRemovedAfterFiveSeconds) {
    // Health of 25 fills a single layer, the innermost, which is the last in the list.
    MathGateSubLayered& lane = LayeredLane(25.f);
    MathGateLayerObject& layer = *lane.ActiveContainer()->mathGateLayerObjects.back();
    ASSERT_FALSE(layer.Fragments().empty()) << "a standing layer has fragments ready";
    // Kinematic bodies aren't moved by forces or gravity, which holds the pieces together until
    // the layer breaks.
    for (const auto& fragment : layer.Fragments()) EXPECT_TRUE(fragment->IsKinematic());
    engine::Rigidbody& fragment = *layer.Fragments().front();
    // Taken before the shot, as the fragment starts moving once the world steps.
    const engine::Vec3 start = fragment.transform().Position();
    lane.IncreaseGateValue(25.f);
    EXPECT_FALSE(fragment.IsKinematic());
    EXPECT_FLOAT_EQ(fragment.Mass(), 1.f);
    world.Step(30);
    EXPECT_GT(glm::length(fragment.transform().Position() - start), 0.1f) << "the fragment was thrown";
    engine::Transform* holder = lane.ActiveContainer()->transform().Find("Layer4_root");
    ASSERT_NE(holder, nullptr);
    // With the 30 steps before, this makes 5.5 seconds, just past the lifetime of the fragments.
    world.Step(5 * 60);
    // Destruction is carried out at the flush, so the holder could still be found without it.
    world.scene.FlushDestroyed();
    EXPECT_EQ(lane.ActiveContainer()->transform().Find("Layer4_root"), nullptr);
}

TEST_F(MathGateSubLayeredTest, ShardsPassThroughEachOther_LandOnTheRoad_AndFallAsleep) {
    engine::GameObject* road = world.scene.CreateGameObject("Road");
    // A box 1 high centred at -0.5 has its top at height 0, and the check on the shards below
    // allows for sinking in by 0.1.
    road->transform().SetPosition({0.f, -0.5f, 0.f});
    road->AddComponent<engine::BoxCollider>()->SetSize({40.f, 1.f, 40.f});
    // The shipped burst, which drops the shards close by.
    world.configs.MathGateLayeredExplosionForce = 3.f;
    world.configs.MathGateLayeredExplosionRadius = 4.f;
    world.configs.MathGateLayeredExplosionUpwardModifier = 0.6f;
    MathGateSubLayered& lane = LayeredLane(25.f);
    const auto& fragments = lane.ActiveContainer()->mathGateLayerObjects.back()->Fragments();
    lane.IncreaseGateValue(25.f);
    engine::PhysicsWorld& physics = world.scene.System<engine::PhysicsWorld>();
    const auto collider = [](const engine::Handle<engine::Rigidbody>& rb) {
        return rb->GetComponent<engine::Collider>();
    };
    // Two steps give the physics time to register contacts between the shards, which would show
    // here if they could collide.
    world.Step(2);
    // Neighbouring shards start touching along their cuts.
    for (size_t i = 0; i < fragments.size(); ++i)
        for (size_t j = i + 1; j < fragments.size(); ++j)
            EXPECT_FALSE(physics.Touching(*collider(fragments[i]), *collider(fragments[j])))
                << i << ", " << j;
    // About two and a half seconds in all: time to settle, yet well before the shards are removed
    // after five.
    world.Step(150);
    int sleeping = 0;
    for (const auto& fragment : fragments) {
        EXPECT_GT(fragment->transform().Position().y, -0.1f) << "a shard fell through the road";
        sleeping += fragment->IsSleeping();
    }
    EXPECT_EQ(sleeping, static_cast<int>(fragments.size())) << "shards at rest stop costing steps";
}

TEST_F(MathGateSubLayeredTest, TheBarEmptiesWithTheShieldAndThenHides) {
    MathGateSubLayered& lane = LayeredLane(50.f);
    engine::RectTransform& fill = lane.fillImage->rectTransform();
    const float start = fill.anchoredPosition().x;
    const float length = std::fabs(fill.GetRect().x);
    lane.IncreaseGateValue(25.f);
    world.Step(20);
    // The bar is measured against the health the lane started with, not the maximum of 100: losing
    // 25 of 50 moves the fill by half its length.
    EXPECT_NEAR(fill.anchoredPosition().x, start - length * 0.5f, 1e-3f);
    EXPECT_TRUE(lane.healthBar->gameObject().ActiveSelf());
    lane.IncreaseGateValue(25.f);
    // The bar is hidden only after these steps; the test doesn't expect it to vanish at the moment
    // of the shot.
    world.Step(20);
    EXPECT_FALSE(lane.healthBar->gameObject().ActiveSelf());
}

}  // namespace
