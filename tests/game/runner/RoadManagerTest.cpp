/*
 * Builds small runner levels from straight and curved spline segments and checks the chain the
 * road manager makes of them: where the segments are placed, how long the chain is and which point
 * a distance and an offset give. Roads are added to a TestLevel first, and its Initialize then
 * chains them in the order they were added. Distances count along the whole chain when the manager
 * is asked, but from the segment's own entry when a segment is asked. Offsets run from -1 at the
 * left edge to 1 at the right, so their size in units depends on the road's width. Further tests
 * cover degenerate splines and chains changed after they were set up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"
#include "game/runner/RunnerTestLevel.h"
#include "support/VectorExpect.h"

namespace {

using engine::Vec3;
using runnertest::LogLines;
using runnertest::TestLevel;

using testsupport::ExpectNear;

// 10 + 20 + 30 along +z, widths 4, 6, 8.
struct ThreeStraights : TestLevel {
    GenericSplineRoad* a;
    GenericSplineRoad* b;
    GenericSplineRoad* c;
    // The order of the calls is the order of the chain: a covers 0 to 10, b 10 to 30 and c 30 to
    // 60. Initialize comes last because it places the segments already added.
    ThreeStraights() {
        a = AddStraight(10.f, 4.f);
        b = AddStraight(20.f, 6.f);
        c = AddStraight(30.f, 8.f);
        Initialize();
    }
};

TEST(RoadManager, ChainsSegmentsEndToEndAndSumsTheirLengths) {
    ThreeStraights t;
    ASSERT_EQ(t.roads->Roads().size(), 3u);
    EXPECT_NEAR(t.roads->TotalRoadLength(), 60.f, 1e-3f);
    ExpectNear(t.b->transform().Position(), {0.f, 0.f, 10.f}, 1e-4f,
               "second segment starts at the first's exit");
    ExpectNear(t.c->transform().Position(), {0.f, 0.f, 30.f}, 1e-4f,
               "third segment starts at the second's exit");
    EXPECT_EQ(t.a->GetNextRoad(), t.b);
    EXPECT_EQ(t.b->GetNextRoad(), t.c);
    EXPECT_EQ(t.c->GetNextRoad(), nullptr);
    EXPECT_TRUE(t.a->IsInitialized() && t.b->IsInitialized() && t.c->IsInitialized());
}

TEST(RoadManager, GetRoadPointAcrossTheChain) {
    ThreeStraights t;
    struct Case {
        const char* name;
        float distance, offset;
        RoadBase* road;
        // Distance from the entry of the segment in the road column, not from the start of the
        // chain.
        float splineDistance;
        Vec3 position;
        float width;
    };
    // A distance on a border belongs to the segment that begins there, so 30 is c at 0 and not b
    // at 20. The sideways position is offset times half the width: -1 on width 6 gives x = -3, and
    // 0.5 on width 8 gives x = 2. Past the end the distance stops at c's 30, but the offset still
    // counts.
    const Case cases[] = {
        {"start", 0.f, 0.f, t.a, 0.f, {0.f, 0.f, 0.f}, 4.f},
        {"inside the first", 5.f, 1.f, t.a, 5.f, {2.f, 0.f, 5.f}, 4.f},
        {"exactly the first's length is the second's entry", 10.f, 0.f, t.b, 0.f, {0.f, 0.f, 10.f}, 6.f},
        {"left edge of the second", 15.f, -1.f, t.b, 5.f, {-3.f, 0.f, 15.f}, 6.f},
        {"border of the second and third", 30.f, 0.5f, t.c, 0.f, {2.f, 0.f, 30.f}, 8.f},
        {"negative reads as its mirror", -15.f, 0.f, t.b, 5.f, {0.f, 0.f, 15.f}, 6.f},
        {"past the end is the last exit", 100.f, 0.f, t.c, 30.f, {0.f, 0.f, 60.f}, 8.f},
        {"past the end keeps the offset", 100.f, -1.f, t.c, 30.f, {-4.f, 0.f, 60.f}, 8.f},
    };
    for (const Case& c : cases) {
        const RoadPoint p = t.roads->GetRoadPoint(c.distance, c.offset);
        EXPECT_EQ(p.Road, c.road) << c.name;
        EXPECT_NEAR(p.SplineDistance, c.splineDistance, 1e-3f) << c.name;
        ExpectNear(p.Position, c.position, 2e-3f, c.name);
        EXPECT_FLOAT_EQ(p.RoadWidth, c.width) << c.name;
        ExpectNear(p.Forward, {0.f, 0.f, 1.f}, 1e-4f, c.name);
        ExpectNear(p.Right, {1.f, 0.f, 0.f}, 1e-4f, c.name);
        EXPECT_EQ(p.RoadMinOffset, -1.f) << c.name;
        EXPECT_EQ(p.RoadMaxOffset, 1.f) << c.name;
    }
}

TEST(RoadManager, PointEdgesAreHalfTheWidthToEachSide) {
    ThreeStraights t;
    // Distance 20 lies on b, whose width is 6, so the edges are 3 to each side of the centre line.
    const RoadPoint p = t.roads->GetRoadPoint(20.f, 0.f);
    ExpectNear(p.GetLeftEdgePosition(), {-3.f, 0.f, 20.f}, 1e-3f, "left edge");
    ExpectNear(p.GetRightEdgePosition(), {3.f, 0.f, 20.f}, 1e-3f, "right edge");
}

TEST(RoadManager, CurvedSegmentHandsItsExitPoseToTheNext) {
    TestLevel t;
    // Radius 20, a turn of 90 degrees to the right and width 8.
    GenericSplineRoad* curve = t.AddRoad(runnertest::ArcPoints(20.f, 90.f, 8.f), "Curve");
    GenericSplineRoad* after = t.AddStraight(10.f);
    t.Initialize();
    const RoadPoint exit = curve->GetExitPoint();
    ExpectNear(exit.Position, {20.f, 0.f, 20.f}, 1e-3f, "a right quarter turn ends 20 right, 20 ahead");
    ExpectNear(exit.Forward, {1.f, 0.f, 0.f}, 1e-2f, "and faces right");
    ExpectNear(after->transform().Position(), exit.Position, 1e-4f, "the next segment starts there");
    const RoadPoint end = t.roads->GetRoadPoint(t.roads->TotalRoadLength(), 0.f);
    // The straight inherits the exit's direction as well as its position, so its 10 units run
    // along +x from x = 20 to 30. Any error in the curve's exit direction grows along the
    // straight, hence the wider tolerance.
    ExpectNear(end.Position, {30.f, 0.f, 20.f}, 2e-2f, "the straight runs on to the right");
    // A quarter of a circle of radius 20 is about 31.416 long.
    EXPECT_NEAR(curve->GetLength(0.f), 20.f * 3.14159265f / 2.f, 0.05f);
}

TEST(RoadManager, ZeroLengthSegmentAnswersItsEntryAndIsSkipped) {
    TestLevel t;
    LogLines log;
    GenericSplineRoad* a = t.AddStraight(10.f);
    // Two points at the same place make a spline of length 0, although the road is 8 wide.
    GenericSplineRoad* flat = t.AddRoad({{{0.f, 0.f, 0.f}, 8.f}, {{0.f, 0.f, 0.f}, 8.f}}, "Flat");
    GenericSplineRoad* b = t.AddStraight(10.f);
    t.Initialize();
    EXPECT_EQ(flat->GetLength(0.f), 0.f);
    const RoadPoint entry = flat->GetEntryPoint();
    // The distance has no effect here, and neither does the offset of 1, which would move the
    // point 4 units sideways on an ordinary road of this width.
    for (float d : {0.f, 3.f, 50.f}) {
        const RoadPoint p = flat->GetPoint(d, 1.f);
        EXPECT_EQ(p.Road, flat);
        ExpectNear(p.Position, entry.Position, 1e-5f, "every point of a zero-length segment is its entry");
    }
    EXPECT_NEAR(t.roads->TotalRoadLength(), 20.f, 1e-3f);
    // The empty segment both starts and ends at 10, so no distance falls inside it and the answer
    // is b, which starts at 10 too.
    EXPECT_EQ(t.roads->GetRoadPoint(10.f, 0.f).Road, b)
        << "a distance reaching the empty segment goes on to the next";
    EXPECT_EQ(t.roads->GetRoadPoint(9.f, 0.f).Road, a);
}

TEST(RoadManager, AChainWithNoSegmentIsWarnedOnce) {
    TestLevel t;
    // The log catcher has to exist before Initialize, because the warning is raised while the
    // chain is set up.
    LogLines log;
    t.Initialize();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "\"Level/Roads\" has no road segments"), 1u);
    EXPECT_EQ(t.roads->TotalRoadLength(), 0.f);
}

TEST(RoadManager, CoincidentSplinePointsAreWarnedWithTheRoadsName) {
    TestLevel t;
    LogLines log;
    // The third point repeats the second, which earns a warning but adds no length: the road still
    // measures 10.
    t.AddRoad({{{0.f, 0.f, 0.f}, 8.f}, {{0.f, 0.f, 10.f}, 8.f}, {{0.f, 0.f, 10.f}, 8.f}}, "Doubled");
    t.Initialize();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "\"Level/Roads/Doubled\": 1 point(s) at the same place"),
              1u);
    EXPECT_NEAR(t.roads->TotalRoadLength(), 10.f, 1e-3f);
}

TEST(RoadManager, SplineWithFewerThanTwoPointsIsReportedByName) {
    TestLevel t;
    LogLines log;
    t.AddStraight(10.f);
    // One point makes no curve. The road is reported as an error and adds nothing to the total,
    // while the straight before it still answers at distance 5.
    t.AddRoad({{{0.f, 0.f, 0.f}, 8.f}}, "LonelyPoint");
    t.Initialize();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Level/Roads/LonelyPoint"), 1u);
    EXPECT_NEAR(t.roads->TotalRoadLength(), 10.f, 1e-3f);
    const RoadPoint p = t.roads->GetRoadPoint(5.f, 0.f);
    EXPECT_TRUE(std::isfinite(p.Position.x) && std::isfinite(p.Position.z));
}

TEST(RoadManager, NoSegmentsGiveTheZeroPointAndAWarning) {
    TestLevel t;
    LogLines log;
    t.Initialize();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no road segments"), 1u);
    EXPECT_EQ(t.roads->TotalRoadLength(), 0.f);
    // A start, a positive and a negative distance all give the point that belongs to no road, with
    // zero width, so callers have to check Road before they use it.
    for (float d : {0.f, 5.f, -5.f}) {
        const RoadPoint p = t.roads->GetRoadPoint(d, 1.f);
        EXPECT_EQ(p.Road, nullptr);
        EXPECT_EQ(p.Position, Vec3(0.f));
        EXPECT_EQ(p.RoadWidth, 0.f);
        EXPECT_EQ(p.SplineDistance, 0.f);
    }
}

TEST(RoadManager, StretchingASegmentReChainsTheRestAndReportsBothLengths) {
    ThreeStraights t;
    // Each entry holds the total length of the chain before and after a rebuild, not the length of
    // the segment that changed.
    std::vector<std::pair<float, float>> reports;
    const auto onRoadRebuilt = t.roads->OnRoadRebuilt.Subscribe(
        [&](float previous, float current) { reports.emplace_back(previous, current); });

    // The first segment grows from 10 to 25, as the pre-ending road does when it sizes itself.
    t.a->roadSpline.SetPoint(1, {{0.f, 0.f, 25.f}, 4.f});
    // Changing the spline point is not enough; the rebuild is what the manager reacts to. The
    // total goes from 60 to 75, b moves to 25 and c to 25 + 20 = 45.
    t.a->RoadRebuild();

    // A single report for the whole change: moving b and c along raises none of its own.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NEAR(reports[0].first, 60.f, 1e-3f);
    EXPECT_NEAR(reports[0].second, 75.f, 1e-3f);
    EXPECT_NEAR(t.roads->TotalRoadLength(), 75.f, 1e-3f);
    ExpectNear(t.b->transform().Position(), {0.f, 0.f, 25.f}, 1e-4f, "second follows the stretched exit");
    ExpectNear(t.c->transform().Position(), {0.f, 0.f, 45.f}, 1e-4f, "third follows the second");
    EXPECT_EQ(t.roads->GetRoadPoint(t.a->GetLength(0.f), 0.f).Road, t.b);
    // Distance 50 was on c before and still is, but now 5 units past its entry instead of 20.
    ExpectNear(t.roads->GetRoadPoint(50.f, 0.f).Position, {0.f, 0.f, 50.f}, 2e-3f, "later points move along");
}

TEST(RoadManager, StartAndEndDistanceOfASegment) {
    ThreeStraights t;
    float start = -1.f, end = -1.f;
    EXPECT_TRUE(t.roads->GetStartEndDistanceForRoad(t.b, start, end));
    EXPECT_NEAR(start, 10.f, 1e-3f);
    EXPECT_NEAR(end, 30.f, 1e-3f);

    TestLevel other;
    GenericSplineRoad* stranger = other.AddStraight(5.f);
    other.Initialize();
    // start and end still hold 10 and 30 from the call above, so the zeros show that a road
    // outside the chain overwrites both outputs as well as returning false.
    EXPECT_FALSE(t.roads->GetStartEndDistanceForRoad(stranger, start, end));
    EXPECT_EQ(start, 0.f);
    EXPECT_EQ(end, 0.f);
}

TEST(RoadManager, SegmentsAskTheManagerForChainDistances) {
    ThreeStraights t;
    const RoadPoint onThird = t.c->GetPoint(7.f, 0.f);
    // The point knows only its local distance of 7. The manager adds the 30 units of a and b in
    // front of the segment, giving 37.
    const auto distance = t.c->NetRoadDistanceRequest(onThird);
    ASSERT_TRUE(distance.has_value());
    EXPECT_NEAR(*distance, 37.f, 1e-3f);

    RoadPoint nowhere;
    EXPECT_NEAR(t.roads->Road_OnNetRoadDistanceRequested(nowhere), 60.f, 1e-3f)
        << "a point on no chained segment answers the whole length";

    // Initialize is not called on this level, so no chain answers the segment's request and the
    // result is empty rather than 0.
    TestLevel lone;
    GenericSplineRoad* unchained = lone.AddStraight(5.f);
    EXPECT_FALSE(unchained->NetRoadDistanceRequest(unchained->GetEntryPoint()).has_value());
}

TEST(RoadManager, ClosestPointGivesTheLocalDistance) {
    ThreeStraights t;
    // b starts at z = 10, so z = 17 is 7 along it. The 1.5 units to the side are dropped, since
    // the answer lies on the centre line.
    const RoadPoint p = t.b->GetClosestPoint({1.5f, 0.f, 17.f});
    EXPECT_EQ(p.Road, t.b);
    EXPECT_NEAR(p.SplineDistance, 7.f, 1e-2f);
    ExpectNear(p.Position, {0.f, 0.f, 17.f}, 1e-2f, "on the centre line");
}

TEST(RoadManager, SurfaceIsDrawnAndStoodOnWhereTheChainPutsIt) {
    TestLevel t;
    GenericSplineRoad* first = t.AddStraight(10.f);
    GenericSplineRoad* second = t.AddRoad(runnertest::ArcPoints(20.f, 90.f, 8.f), "Curve");
    // The renderer and collider are added before Initialize, so that both already exist when the
    // segments get their surface mesh.
    for (GenericSplineRoad* road : {first, second}) {
        road->gameObject().AddComponent<engine::MeshRenderer>();
        road->gameObject().AddComponent<engine::MeshCollider>();
    }
    t.Initialize();
    ASSERT_NE(second->GetComponent<engine::MeshRenderer>()->GetMesh(), nullptr);
    ASSERT_NE(second->GetComponent<engine::MeshCollider>()->Mesh(), nullptr);
    EXPECT_GT(second->GetComponent<engine::MeshCollider>()->Mesh()->VertexCount(), 0u);

    auto& physics = t.scene.System<engine::PhysicsWorld>();
    // The chain has just moved the segments; the physics world has to take over their new
    // transforms before a ray can find them there.
    physics.SyncTransforms();
    // 5 lies on the straight, 12 and 25 lie 2 and 15 units into the curve. The ray starts 3 above
    // the road point, so a hit at distance 3 means that the surface passes through the point.
    for (float distance : {5.f, 12.f, 25.f}) {
        const RoadPoint p = t.roads->GetRoadPoint(distance, 0.5f);
        engine::RaycastHit hit;
        ASSERT_TRUE(
            physics.Raycast(engine::Ray{p.Position + Vec3(0.f, 3.f, 0.f), {0.f, -1.f, 0.f}}, hit, 10.f))
            << "nothing to stand on at distance " << distance;
        EXPECT_NEAR(hit.distance, 3.f, 1e-3f) << "distance " << distance;
    }
}

TEST(RoadManager, RefreshCollectsSegmentsAddedSinceAndPlacesThem) {
    ThreeStraights t;
    GenericSplineRoad* added = t.AddStraight(5.f);
    // The new segment is initialised by itself, then RefreshLevel takes it into the chain behind
    // the first three, at their total of 60.
    added->Initialize();
    t.level->RefreshLevel();
    ASSERT_EQ(t.roads->Roads().size(), 4u);
    ExpectNear(added->transform().Position(), {0.f, 0.f, 60.f}, 1e-4f,
               "a refreshed chain places the new segment");
}

}  // namespace
