/*
 * Checks that the track scout measures an obstacle by the colliders that count at the moment of
 * each look. One scout serves the whole test, so anything it keeps from an earlier look could show
 * up as a stale span in a later one.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "game/app/TrackScout.h"
#include "game/runner/RunnerLevel.h"
#include "game/track/ObstacleManager.h"
#include "game/track/TrackTestLevel.h"

namespace {

// The scout keeps what each obstacle is made of between looks; a collider that joins the obstacle,
// or one switched off with its object, must show in the very next look.
TEST(TrackScoutTest, SpansFollowTheObstaclesCollidersAsTheyChange) {
    playertest::World world(tracktest::Level({tracktest::Piece("obstacles/Barrier", "Wall", 10.f)}));
    world.Prepare();
    ASSERT_NE(world.Level(), nullptr);
    ObstacleBase* wall = world.Level()->GetManager<ObstacleManager>()->Obstacles().at(0).Get();
    ASSERT_NE(wall, nullptr);
    TrackScout scout;
    // Starts at distance 0 with a reach of 15, which takes in the wall at 10.
    const auto look = [&] { return scout.Look(*world.Level(), 0.f, 15.f); };

    const std::vector<TrackScout::Span> before = look();
    ASSERT_EQ(before.size(), 1u);
    EXPECT_FLOAT_EQ(before[0].distance, 10.f);
    EXPECT_LT(before[0].weight, 0.f) << "a barrier is avoided";
    EXPECT_NEAR(before[0].low, -before[0].high, 1e-4f) << "centred on the road";

    engine::GameObject* wing = world.scene.CreateGameObject("Wing", &wall->transform());
    // Centred at 3 and 1 wide, the wing covers 2.5 to 3.5 on the right only, so the low edge must
    // not move.
    wing->transform().SetLocalPosition({3.f, 0.6f, 0.f});
    world.scene.BeginCreationBatch();
    wing->AddComponent<engine::BoxCollider>()->SetSize({1.f, 1.2f, 0.5f});
    world.scene.EndCreationBatch();
    const std::vector<TrackScout::Span> widened = look();
    ASSERT_EQ(widened.size(), 1u);
    EXPECT_NEAR(widened[0].low, before[0].low, 1e-4f);
    EXPECT_GT(widened[0].high, before[0].high + 0.1f) << "the new collider reaches further right";

    // The collider stays attached and only its object goes inactive, so counting components would
    // not notice the change.
    wing->SetActive(false);
    const std::vector<TrackScout::Span> after = look();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_NEAR(after[0].high, before[0].high, 1e-4f) << "a switched-off collider no longer counts";

    EXPECT_TRUE(scout.Look(*world.Level(), 30.f, 15.f).empty()) << "passed and out of reach";
}

}  // namespace
