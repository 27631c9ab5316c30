/*
 * Checks the values a RoadPoint derives from its position, direction, width and offset limits: its
 * rotation, its right-hand direction, the two road edges and the range an object of some width may
 * use. The points are built directly, without a road, so nothing here needs a level or a scene. A
 * default point and a road of no width cover the cases where a division by the width would fail.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Format.h"
#include "engine/core/Math.h"
#include "game/runner/RoadPoint.h"

namespace {

using engine::Vec3;
namespace math = engine::math;

TEST(RoadPoint, RotationLooksAlongForwardWithWorldUp) {
    // Besides the plain headings, the list holds the hard ones: vectors that are not of length 1,
    // one almost straight back, one straight up and one almost straight down, where forward and
    // world up are parallel or nearly so.
    const Vec3 directions[] = {
        {0.f, 0.f, 1.f},     {1.f, 0.f, 0.f},  {-1.f, 0.f, 0.f},    {0.f, 0.f, -1.f},
        {0.3f, 0.f, -0.95f}, {0.f, 0.5f, 1.f}, {0.f, -0.3f, 1.f},   {-2.f, 1.f, -3.f},
        {1e-4f, 0.f, -1.f},  {0.f, 1.f, 0.f},  {0.f, -1.f, 0.001f}, {5.f, 0.f, 5.f},
    };
    for (const Vec3& forward : directions) {
        const RoadPoint p(nullptr, 0.f, 0.0, Vec3(0.f), forward, 4.f, -1.f, 1.f);
        const engine::Quat expected = math::LookRotation(forward, math::Up);
        const std::string what =
            engine::Concat("forward (", forward.x, ", ", forward.y, ", ", forward.z, ")");
        EXPECT_NEAR(glm::length(p.Rotation), 1.f, 1e-5f) << what;
        // Rotated axes are compared instead of quaternion components, because q and -q have
        // different components but are the same rotation.
        for (const Vec3& axis : {math::Forward, math::Up, math::Right}) {
            const Vec3 a = p.Rotation * axis;
            const Vec3 b = expected * axis;
            EXPECT_NEAR(glm::length(a - b), 0.f, 1e-4f) << what;
        }
    }
}

TEST(RoadPoint, RightAndEdgesFollowTheForward) {
    const RoadPoint p(nullptr, 3.f, 0.5, {1.f, 0.f, 2.f}, {1.f, 0.f, 0.f}, 6.f, -1.f, 1.f);
    // Facing +x, the right-hand side is -z. Half the width is 3, so from z = 2 the left edge is at
    // 5 and the right edge at -1.
    EXPECT_EQ(p.Right, Vec3(0.f, 0.f, -1.f)) << "up x forward, left-handed";
    EXPECT_EQ(p.GetLeftEdgePosition(), Vec3(1.f, 0.f, 5.f));
    EXPECT_EQ(p.GetRightEdgePosition(), Vec3(1.f, 0.f, -1.f));
}

TEST(RoadPoint, DefaultIsTheZeroPointOfNoRoad) {
    const RoadPoint p;
    EXPECT_EQ(p.Road, nullptr);
    EXPECT_EQ(p.Position, Vec3(0.f));
    EXPECT_EQ(p.Forward, Vec3(0.f));
    EXPECT_EQ(p.RoadWidth, 0.f);
    EXPECT_EQ(p.RoadMinOffset, 0.f);
    EXPECT_EQ(p.RoadMaxOffset, 0.f);
    // Both limits and the width are 0, so 0 is the only offset this point can give.
    EXPECT_EQ(p.ClampOffset(0.7f, 1.f), 0.f);
}

TEST(RoadPoint, ClampOffsetKeepsTheObjectOnTheRoad) {
    const RoadPoint p(nullptr, 0.f, 0.0, Vec3(0.f), math::Forward, 10.f, -1.f, 1.f);
    struct Case {
        float offset, width, expected;
    };
    // An object's half width in offset is its width over the road's: 1 / 10 = 0.1, so offsets stop
    // at 0.9. At 14 / 10 = 1.4 the limits cross, the left one at 0.4 and the right one at -0.4. An
    // offset of 0 breaks both and goes to 0.4, so the left limit wins.
    const Case cases[] = {
        {0.f, 1.f, 0.f},    {0.95f, 1.f, 0.9f}, {-5.f, 1.f, -0.9f}, {0.5f, 0.f, 0.5f},
        {-1.f, 14.f, 0.4f}, {1.f, 14.f, -0.4f}, {0.f, 14.f, 0.4f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(p.ClampOffset(c.offset, c.width), c.expected, 1e-6f) << c.offset << " / " << c.width;
    const RoadPoint thread(nullptr, 0.f, 0.0, Vec3(0.f), math::Forward, 0.f, -1.f, 1.f);
    EXPECT_EQ(thread.HalfWidthInOffset(1.f), 0.f) << "no NaN on a road of no width";
    EXPECT_EQ(thread.ClampOffset(3.f, 1.f), 1.f);
}

}  // namespace
