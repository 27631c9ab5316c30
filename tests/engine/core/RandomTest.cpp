/*
 * Tests the Random source for range limits, even spread and repeatability. The statistical tests
 * use fixed seeds, so a given build passes or fails the same way on each run. Integer ranges leave
 * out their upper bound while float ranges include both ends, and each kind has its own table of
 * ordinary, empty, reversed and extreme ranges. Other tests cover replay from a seed, pinned
 * values, chances and signs, points in and on unit shapes, and the shared global source.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "engine/core/Random.h"

namespace engine {
namespace {

// Large enough to make the tolerance of 0.02 generous: for a chance of 0.25 the share of hits has
// a standard deviation of about 0.003.
constexpr int Draws = 20000;

struct IntRangeCase {
    int min;
    int max;
};

class RandomIntRangeTest : public ::testing::TestWithParam<IntRangeCase> {};

TEST_P(RandomIntRangeTest, StaysInsideAndExcludesTheUpperBound) {
    const auto [min, max] = GetParam();
    Random random(42);
    std::set<int> seen;
    for (int i = 0; i < Draws; ++i) {
        const int v = random.Range(min, max);
        if (max <= min) {
            ASSERT_EQ(v, min) << "an empty range gives its minimum";
        } else {
            ASSERT_GE(v, min);
            ASSERT_LT(v, max);
        }
        seen.insert(v);
    }
    // Widened before the subtraction, because INT_MAX - INT_MIN does not fit in an int.
    const long long span = static_cast<long long>(max) - min;
    // Only a small span can be checked for completeness. Ten values in 20000 draws come up about
    // 2000 times each, whereas the full int range could never be covered.
    if (span > 0 && span <= 10) {
        EXPECT_EQ(static_cast<long long>(seen.size()), span) << "every value of a small range comes up";
    }
}

INSTANTIATE_TEST_SUITE_P(Ranges, RandomIntRangeTest,
                         ::testing::Values(IntRangeCase{0, 1}, IntRangeCase{0, 2}, IntRangeCase{-3, 3},
                                           IntRangeCase{5, 15}, IntRangeCase{5, 5}, IntRangeCase{7, 3},
                                           IntRangeCase{INT_MIN, INT_MAX}, IntRangeCase{INT_MAX - 2, INT_MAX},
                                           IntRangeCase{INT_MIN, INT_MIN + 3}));

struct FloatRangeCase {
    float min;
    float max;
};

class RandomFloatRangeTest : public ::testing::TestWithParam<FloatRangeCase> {};

TEST_P(RandomFloatRangeTest, StaysInsideWithBothEndsIncluded) {
    const auto [a, b] = GetParam();
    // The ends may come in reverse, as in {3, -2}, so they are sorted before they serve as bounds.
    const float lo = std::min(a, b);
    const float hi = std::max(a, b);
    Random random(7);
    double sum = 0;
    for (int i = 0; i < Draws; ++i) {
        const float v = random.Range(a, b);
        ASSERT_GE(v, lo);
        ASSERT_LE(v, hi);
        sum += v;
    }
    // The tolerance is 2 percent of the width, so it suits both narrow and huge ranges. The added
    // 1e-6 keeps it above zero when both ends are equal.
    EXPECT_NEAR(sum / Draws, (double(lo) + hi) / 2, (double(hi) - lo) * 0.02 + 1e-6) << "draws spread evenly";
}

// Floats near 1e7 are exactly 1 apart, so the last range holds just its two ends, and the mean
// check then needs each of them in about half of the draws.
INSTANTIATE_TEST_SUITE_P(Ranges, RandomFloatRangeTest,
                         ::testing::Values(FloatRangeCase{0.f, 1.f}, FloatRangeCase{-1.f, 1.f},
                                           FloatRangeCase{0.9f, 1.1f}, FloatRangeCase{2.5f, 2.5f},
                                           FloatRangeCase{3.f, -2.f}, FloatRangeCase{-1e30f, 1e30f},
                                           FloatRangeCase{1e7f, 1e7f + 1.f}));

TEST(RandomTest, ValueReachesBothEndsOfTheUnitRange) {
    // The unit range has 2^24 + 1 steps, so a few times 2^24 draws meet both ends.
    Random random(3);
    bool zero = false;
    bool one = false;
    // Stops as soon as both ends have been seen. The cap of 2^27 is eight times 2^24, so a
    // generator that misses an end fails the test instead of looping forever.
    for (int i = 0; i < (1 << 27) && !(zero && one); ++i) {
        const float v = random.Value();
        ASSERT_GE(v, 0.f);
        ASSERT_LE(v, 1.f);
        zero |= v == 0.f;
        one |= v == 1.f;
    }
    EXPECT_TRUE(zero);
    EXPECT_TRUE(one);
}

TEST(RandomTest, SameSeedReplaysAndOtherSeedsDiffer) {
    // Mixes five kinds of draw, so the replay check covers more than integers. The argument types
    // pick the overload: ints give a whole number below 1000, floats a value from -5 to 5.
    auto draw = [](Random& r) {
        std::vector<float> out;
        for (int i = 0; i < 50; ++i) {
            out.push_back(static_cast<float>(r.Range(0, 1000)));
            out.push_back(r.Range(-5.f, 5.f));
            out.push_back(r.Sign());
            out.push_back(r.Chance(0.5f) ? 1.f : 0.f);
            out.push_back(r.InsideUnitSphere().x);
        }
        return out;
    };
    Random a(123);
    Random b(123);
    Random c(124);
    const std::vector<float> first = draw(a);
    EXPECT_EQ(first, draw(b));
    EXPECT_NE(first, draw(c));
    a.Seed(123);
    EXPECT_EQ(draw(a), first) << "reseeding restarts the sequence";
}

TEST(RandomTest, SeededSequenceIsTheSameInEveryBuild) {
    // Pinned values: the mappings do not depend on the standard library, so a `--seed` run
    // replays identically under gcc and clang.
    Random random(2024);
    std::vector<int> ints;
    for (int i = 0; i < 8; ++i) ints.push_back(random.Range(0, 100));
    EXPECT_EQ(ints, (std::vector<int>{74, 69, 81, 14, 12, 77, 16, 5}));
    // Drawn after the eight integers, so it also depends on how far they advanced the generator.
    // The divisor is 2^24, the number of steps in the unit range.
    EXPECT_EQ(random.Value(), 1276351.f / 16777216.f);
}

TEST(RandomTest, ChanceHonoursItsEnds) {
    Random random(11);
    int hits = 0;
    for (int i = 0; i < Draws; ++i) {
        // Chances outside 0 to 1 behave like the nearest end.
        ASSERT_FALSE(random.Chance(0.f));
        ASSERT_FALSE(random.Chance(-1.f));
        ASSERT_TRUE(random.Chance(1.f));
        ASSERT_TRUE(random.Chance(2.f));
        hits += random.Chance(0.25f);
    }
    EXPECT_NEAR(hits / double(Draws), 0.25, 0.02);
}

TEST(RandomTest, SignIsPlusOrMinusOneEvenly) {
    Random random(5);
    int plus = 0;
    for (int i = 0; i < Draws; ++i) {
        const float s = random.Sign();
        ASSERT_TRUE(s == 1.f || s == -1.f) << s;
        plus += s > 0;
    }
    EXPECT_NEAR(plus / double(Draws), 0.5, 0.02);
}

TEST(RandomTest, UnitShapesAreFilledEvenly) {
    Random random(9);
    int sphereOuterShell = 0;
    int circleOuterRing = 0;
    glm::dvec3 sphereMean{0.0};
    for (int i = 0; i < Draws; ++i) {
        const Vec3 s = random.InsideUnitSphere();
        const float sl = glm::length(s);
        ASSERT_LE(sl, 1.f + 1e-6f);
        // Picking the radius evenly would put only half of the points out here, so this share
        // tells an even fill from one crowded at the centre.
        sphereOuterShell += sl > 0.5f;
        sphereMean += glm::dvec3(s);

        const Vec2 c = random.InsideUnitCircle();
        const float cl = glm::length(c);
        ASSERT_LE(cl, 1.f + 1e-6f);
        circleOuterRing += cl > 0.5f;

        const Vec3 on = random.OnUnitSphere();
        ASSERT_NEAR(glm::length(on), 1.f, 1e-5f);
    }
    // Uniform in volume: 7/8 of a ball lies outside half its radius, 3/4 of a disc does.
    EXPECT_NEAR(sphereOuterShell / double(Draws), 7.0 / 8.0, 0.02);
    EXPECT_NEAR(circleOuterRing / double(Draws), 3.0 / 4.0, 0.02);
    // A lopsided fill could still have the right share of outer points, so the mean must also lie
    // near the centre.
    EXPECT_LT(glm::length(sphereMean / double(Draws)), 0.03);
}

TEST(RandomTest, OnUnitSphereCoversEveryDirection) {
    Random random(13);
    int octants[8] = {};
    for (int i = 0; i < 8000; ++i) {
        const Vec3 v = random.OnUnitSphere();
        // The three signs form an index from 0 to 7: x and z positive with y negative gives 1 + 4
        // = 5.
        ++octants[(v.x > 0) | (v.y > 0) << 1 | (v.z > 0) << 2];
    }
    // 8000 draws over 8 octants give 1000 each, and 150 is about five standard deviations.
    for (int count : octants) EXPECT_NEAR(count, 1000, 150);
}

TEST(RandomTest, GlobalIsOneSharedSource) {
    Random& global = Random::Global();
    EXPECT_EQ(&global, &Random::Global());
    global.Seed(99);
    // Seeded through one reference and replayed through a second call to Global, so equal draws
    // show that both reach the same state. The wide range makes a match by chance very unlikely.
    const int first = global.Range(0, 1 << 30);
    Random::Global().Seed(99);
    EXPECT_EQ(Random::Global().Range(0, 1 << 30), first);
}

}  // namespace
}  // namespace engine
