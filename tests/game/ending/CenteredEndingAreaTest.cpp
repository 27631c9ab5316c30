/*
 * Tests the last stretch of road, a straight area between two markers whose width shrinks towards
 * the finish, and the timed animation that closes a run. Each test builds an EndingWorld, which
 * wires the markers and width into the component, then asks for road points or steps the clock.
 * Geometry is read directly from the markers without stepping; only the animation test needs
 * frames to pass.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/ending/CenteredEndingArea.h"
#include "support/GameWorld.h"

namespace {

// An area along +z from `start` to `finish`, its markers as children.
struct EndingWorld : support::GameWorld {
    CenteredEndingArea* area = nullptr;

    EndingWorld(engine::Vec3 start, engine::Vec3 finish, float width) {
        engine::GameObject* object = scene.CreateGameObject("Ending");
        area = object->AddComponent<CenteredEndingArea>();
        engine::GameObject* startPoint = scene.CreateGameObject("Start", &object->transform());
        engine::GameObject* finishPoint = scene.CreateGameObject("Finish", &object->transform());
        startPoint->transform().SetPosition(start);
        finishPoint->transform().SetPosition(finish);
        area->movementStartPoint = &startPoint->transform();
        area->movementFinishPoint = &finishPoint->transform();
        area->roadWidth = width;
    }
};

struct NarrowingCase {
    float distance;
    // A fraction of half the current width, where 1 is the right edge and -1 the left, not a
    // length.
    float offset;
    float x;  // across, from the centre line
    float z;
    float width;
};

class CenteredEndingAreaNarrowing : public ::testing::TestWithParam<NarrowingCase> {};

// A follower holding its offset is drawn to the centre line as the area narrows to its finish.
TEST_P(CenteredEndingAreaNarrowing, PointAtADistanceAndOffset) {
    const NarrowingCase& c = GetParam();
    EndingWorld world({0.f, 0.f, 0.f}, {0.f, 0.f, 10.f}, 4.f);
    const RoadPoint point = world.area->GetPoint(c.distance, c.offset);
    EXPECT_NEAR(point.Position.x, c.x, 1e-5f);
    EXPECT_NEAR(point.Position.z, c.z, 1e-5f);
    EXPECT_NEAR(point.RoadWidth, c.width, 1e-5f);
    EXPECT_EQ(point.Road, world.area);
}

// Half way, the width is 4 x (1 - 5/10) = 2 and offset 1 gives x = 1 x 2/2 = 1. At the end the
// width stops at a floor of 0.01 instead of zero, so x is 0.005. The floor is a minimum and not
// the end of a blend, which would give 2.005 half way. Distances outside 0 to 10 are clamped: 25
// answers as 10, and -4 as 0.
INSTANTIATE_TEST_SUITE_P(CenteredEndingArea, CenteredEndingAreaNarrowing,
                         ::testing::Values(NarrowingCase{0.f, 1.f, 2.f, 0.f, 4.f},
                                           NarrowingCase{5.f, 1.f, 1.f, 5.f, 2.f},
                                           NarrowingCase{10.f, 1.f, 0.005f, 10.f, 0.01f},
                                           NarrowingCase{25.f, -1.f, -0.005f, 10.f, 0.01f},  // past the end
                                           NarrowingCase{0.f, 3.f, 2.f, 0.f, 4.f},           // offset clamped
                                           NarrowingCase{-4.f, 0.5f, 1.f, 0.f, 4.f}));

TEST(CenteredEndingArea, IsAStraightRoadEndingTheChain) {
    EndingWorld world({1.f, 0.f, 2.f}, {1.f, 0.f, 14.f}, 6.f);
    EXPECT_FLOAT_EQ(world.area->GetLength(0.f), 12.f);
    const RoadPoint entry = world.area->GetEntryPoint();
    EXPECT_EQ(entry.Position, engine::Vec3(1.f, 0.f, 2.f));
    EXPECT_EQ(entry.Forward, engine::Vec3(0.f, 0.f, 1.f));
    EXPECT_EQ(world.area->RoadRight(), engine::Vec3(1.f, 0.f, 0.f));
    EXPECT_FLOAT_EQ(entry.RoadWidth, 6.f);
    // The query point lies beside the middle of the area, yet the answer is the entry and not a
    // projection onto the centre line at z = 9.
    EXPECT_EQ(world.area->GetClosestPoint({9.f, 0.f, 9.f}).Position, entry.Position);
    // The exit is an empty point whose position means nothing, so a caller has to check Road
    // before using it.
    const RoadPoint exit = world.area->GetExitPoint();
    EXPECT_EQ(exit.Road, nullptr) << "nothing follows an ending area";
    EXPECT_EQ(exit.Position, engine::Vec3(0.f));
}

// Markers in one place: no direction, every point the start, nothing divided by the zero length.
TEST(CenteredEndingArea, CoincidentMarkersAnswerEveryPointWithTheStart) {
    EndingWorld world({3.f, 0.f, 3.f}, {3.f, 0.f, 3.f}, 4.f);
    EXPECT_EQ(world.area->RoadDirection(), engine::Vec3(0.f));
    EXPECT_FLOAT_EQ(world.area->GetLength(0.f), 0.f);
    for (const float distance : {0.f, 1.f, 50.f}) {
        // With a width of 4, offset 1 would normally move the point 2 sideways. Without a
        // direction there is no sideways, so it stays on the start.
        const RoadPoint point = world.area->GetPoint(distance, 1.f);
        EXPECT_EQ(point.Position, engine::Vec3(3.f, 0.f, 3.f)) << "at distance " << distance;
        // Checked on its own because a zero-by-zero division here would not show in the position.
        EXPECT_FALSE(std::isnan(point.SplinePercent));
    }
}

// The animation ends after one second of game time: a stopped clock holds it, real time does not.
TEST(CenteredEndingArea, AnimationFinishesAfterOneSecondOfGameTime) {
    EndingWorld world({0.f, 0.f, 0.f}, {0.f, 0.f, 10.f}, 4.f);
    std::vector<std::string> calls;
    const auto onEndingAnimationFinished =
        world.area->OnEndingAnimationFinished.Subscribe([&] { calls.push_back("event"); });
    world.area->StartEndingAnimation([&] { calls.push_back("callback"); });
    EXPECT_TRUE(world.area->IsEndingAnimationActive());

    world.Step(54);  // 0.9 s
    engine::Time::SetTimeScale(0.f);
    // Two seconds of frames with the clock stopped, far more than the 0.1 s still missing.
    world.Step(120);
    EXPECT_TRUE(calls.empty()) << "finished before a second of game time";
    engine::Time::SetTimeScale(1.f);
    // 54 + 7 = 61 running frames, about 1.017 s. The one frame beyond 60 keeps rounding in the
    // summed time from deciding the result.
    world.Step(7);
    // The caller's callback runs before the event's subscribers.
    EXPECT_EQ(calls, (std::vector<std::string>{"callback", "event"}));
    EXPECT_FALSE(world.area->IsEndingAnimationActive());
    world.Step(120);
    EXPECT_EQ(calls.size(), 2u) << "once";
}

}  // namespace
