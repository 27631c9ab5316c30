/*
 * Pins down the float helpers and axis conventions of the engine: how close two floats must be to
 * match, which way the axes turn, what degenerate vectors and quaternions become, and how halves
 * round.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Math.h"

using namespace engine;

TEST(MathTest, ApproximatelyUsesARelativeToleranceWithATinyFloor) {
    // The smallest positive float. The floor lies between 7 and 9 of these, so next to zero even
    // 1e-30 counts as different.
    const float tiny = std::numeric_limits<float>::denorm_min();
    struct Case {
        float a, b;
        bool expected;
    } cases[] = {
        {1.f, 1.f + 5e-7f, true}, {1.f, 1.f + 5e-6f, false}, {1000.f, 1000.0005f, true},
        {0.f, tiny * 7.f, true},  {0.f, tiny * 9.f, false},  {0.f, 1e-30f, false},
        {-1.f, -1.f, true},       {1.f, -1.f, false},
    };
    for (const Case& c : cases) EXPECT_EQ(math::Approximately(c.a, c.b), c.expected) << c.a << " ~ " << c.b;
}

TEST(MathTest, LeftHandedAxesAndDegenerateInputs) {
    EXPECT_EQ(glm::cross(math::Up, math::Forward), math::Right);
    // A vector this short yields zero instead of being scaled up to length 1.
    EXPECT_EQ(math::Normalize(Vec3(1e-6f, 0.f, 0.f)), math::Zero);
    const Quat identity = math::Sanitize(Quat(0.f, 0.f, 0.f, 0.f));
    EXPECT_FLOAT_EQ(identity.w, 1.f);
    // A quarter turn about up takes forward to right.
    const Vec3 turned = math::Euler(0.f, 90.f, 0.f) * math::Forward;
    EXPECT_NEAR(turned.x, 1.f, 1e-5f);
    EXPECT_NEAR(turned.z, 0.f, 1e-5f);
    const Vec3 angles = math::EulerAngles(math::Euler(10.f, 20.f, 30.f));
    EXPECT_NEAR(angles.x, 10.f, 1e-3f);
    EXPECT_NEAR(angles.y, 20.f, 1e-3f);
    EXPECT_NEAR(angles.z, 30.f, 1e-3f);
    // A half goes to its even neighbour, so 2.5 goes down and 3.5 goes up.
    EXPECT_EQ(math::RoundToEvenInt(2.5f), 2);
    EXPECT_EQ(math::RoundToEvenInt(3.5f), 4);
    EXPECT_EQ(math::RoundToEvenInt(-2.5f), -2);
}
