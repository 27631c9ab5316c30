/*
 * Checks the spline's curve shape, arc length, distance lookup, projection, frames, degenerate
 * input and world transform. The helpers at the top build point lists and compare vectors and
 * frames. Where an exact answer is known, as for circles and straight lines, results are held
 * against it; for the wavy road they are held against slow reference walks along the same curve.
 * Queries take either a fraction from 0 to 1 or a distance in world units, and many tests convert
 * between the two. Points are stored in the owner's local space, while evaluation answers in world
 * space.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/JsonFields.h"
#include "engine/core/Log.h"
#include "engine/spline/Spline.h"
#include "support/LogLines.h"

namespace {

using engine::Mat4;
using engine::Spline;
using engine::SplinePoint;
using engine::SplineSample;
using engine::Vec3;
namespace math = engine::math;

// Keeps expected error lines off standard error and counts them.
class QuietLog {
public:
    // Takes the current count first, so Errors() reports just what was logged during this object's
    // life.
    QuietLog() : before_(engine::Log::ErrorCount()) { engine::Log::SetQuiet(true); }
    // Turns quiet mode off whatever it was before, so these objects must not be nested. Being a
    // destructor, it also runs when a fatal assertion leaves the test early.
    ~QuietLog() { engine::Log::SetQuiet(false); }
    uint64_t Errors() const { return engine::Log::ErrorCount() - before_; }

private:
    uint64_t before_;
};

std::vector<SplinePoint> PointsAt(const std::vector<Vec3>& positions, float size = 2.f) {
    std::vector<SplinePoint> points;
    for (const Vec3& p : positions) points.push_back({p, size, math::Up});
    return points;
}

// Points on a circle of `radius` about the origin in the xz plane, from angle 0 over `degrees`.
std::vector<SplinePoint> ArcPoints(float radius, float degrees, int count) {
    std::vector<Vec3> positions;
    for (int i = 0; i < count; ++i) {
        // Dividing by `count - 1` puts the last point exactly at the end angle: 5 points over 90
        // degrees are 22.5 degrees apart. `count` must be at least 2.
        const float a = degrees * math::Deg2Rad * static_cast<float>(i) / static_cast<float>(count - 1);
        positions.push_back({radius * std::cos(a), 0.f, radius * std::sin(a)});
    }
    return PointsAt(positions);
}

// A wavy 20-point road that climbs and turns, with uneven spacing.
std::vector<SplinePoint> WavyPoints() {
    std::vector<SplinePoint> points;
    float z = 0.f;
    for (int i = 0; i < 20; ++i) {
        // The steps in z cycle through 3, 4, 5 and 6, so the last of the 20 points is at z = 90.
        z += 3.f + static_cast<float>(i % 4);
        points.push_back({{6.f * std::sin(0.5f * static_cast<float>(i)), 0.3f * static_cast<float>(i), z},
                          2.f + 0.1f * static_cast<float>(i),
                          math::Normalize(Vec3{0.2f * std::cos(static_cast<float>(i)), 1.f, 0.f})});
    }
    return points;
}

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance, const std::string& what) {
    // Compares the distance between the points, not each component. A NaN in either vector fails
    // the check too, since no comparison with NaN is true.
    EXPECT_LT(glm::length(actual - expected), tolerance)
        << what << ": got (" << actual.x << ", " << actual.y << ", " << actual.z << "), expected ("
        << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

void ExpectOrthonormal(const SplineSample& s, const std::string& what) {
    EXPECT_NEAR(glm::length(s.forward), 1.f, 1e-4f) << what;
    EXPECT_NEAR(glm::length(s.right), 1.f, 1e-4f) << what;
    EXPECT_NEAR(glm::length(s.up), 1.f, 1e-4f) << what;
    EXPECT_NEAR(glm::dot(s.forward, s.right), 0.f, 1e-4f) << what;
    EXPECT_NEAR(glm::dot(s.forward, s.up), 0.f, 1e-4f) << what;
    EXPECT_NEAR(glm::dot(s.right, s.up), 0.f, 1e-4f) << what;
    // Unit length and right angles also hold for a mirrored frame, so the cross product fixes the
    // handedness.
    ExpectNear(s.right, glm::cross(s.up, s.forward), 1e-4f, what + " right = cross(up, forward)");
}

// --- length ---------------------------------------------------------------------------------

struct ArcCase {
    const char* name;
    float radius;
    float degrees;
    int points;
};

class SplineArcLength : public testing::TestWithParam<ArcCase> {};

TEST_P(SplineArcLength, MatchesTheCircleWithinATenthOfAPercent) {
    const ArcCase& c = GetParam();
    const Spline spline(ArcPoints(c.radius, c.degrees, c.points));
    const float expected = c.radius * c.degrees * math::Deg2Rad;
    // A quarter circle of radius 10 measures 15.708, so the tolerance is about 0.016. Four
    // straight chords between its 5 points would measure 15.607 and fail: the curve has to bow
    // outward between points.
    EXPECT_NEAR(spline.Length(), expected, expected * 1e-3f);
    EXPECT_FLOAT_EQ(spline.CalculateLength(0.0, 1.0), spline.Length());
    // Between the points the curve keeps close to the circle too.
    for (int i = 0; i <= 100; ++i) {
        const Vec3 p = spline.EvaluatePosition(i / 100.0);
        // The circle is centred on the origin, so a point's length is its distance from the
        // centre.
        EXPECT_NEAR(glm::length(p), c.radius, c.radius * 2e-3f) << "at fraction " << i / 100.0;
    }
}

INSTANTIATE_TEST_SUITE_P(Arcs, SplineArcLength,
                         testing::Values(ArcCase{"QuarterOf5Points", 10.f, 90.f, 5},
                                         ArcCase{"HalfOf9Points", 25.f, 180.f, 9},
                                         ArcCase{"ThreeQuartersOf13Points", 4.f, 270.f, 13},
                                         ArcCase{"LongGentleBend", 300.f, 20.f, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SplineLength, StraightLinesMeasureTheirEnds) {
    const std::vector<std::vector<Vec3>> lines = {
        {{0, 0, 0}, {0, 0, 10}},
        {{1, 2, 3}, {4, 6, 3}},
        // Uneven spacing along one line: the curve must not overshoot and come back.
        {{0, 0, 0}, {0, 0, 1}, {0, 0, 1.5f}, {0, 0, 12}, {0, 0, 13}, {0, 0, 40}},
    };
    for (const auto& line : lines) {
        const Spline spline(PointsAt(line));
        const float expected = glm::length(line.back() - line.front());
        EXPECT_NEAR(spline.Length(), expected, expected * 1e-5f) << "line of " << line.size() << " points";
        // Starts below the first value, which is 0, so the first comparison passes.
        float previous = -1.f;
        for (int i = 0; i <= 200; ++i) {
            // Projects the position onto the line's direction. The length check alone could hide a
            // small overshoot, while a step backwards shows up here directly.
            const float along = glm::dot(spline.EvaluatePosition(i / 200.0) - line.front(),
                                         math::Normalize(line.back() - line.front()));
            EXPECT_GE(along, previous - 1e-5f) << "curve runs backwards at fraction " << i / 200.0;
            previous = along;
        }
    }
}

TEST(SplineLength, TwoPointsAreAStraightLineAtConstantSpeed) {
    const Vec3 a{1, 0, 2}, b{5, 3, 2};
    const Spline spline(PointsAt({a, b}));
    for (int i = 0; i <= 10; ++i) {
        const double t = i / 10.0;
        ExpectNear(spline.EvaluatePosition(t), a + (b - a) * static_cast<float>(t), 1e-4f, "by fraction");
        // The points are 5 apart, so the distances 0 to 5 in steps of 0.5 cover the same places as
        // the fractions 0 to 1.
        ExpectNear(spline.EvaluateAtDistance(0.5f * i).position, a + math::Normalize(b - a) * (0.5f * i),
                   1e-4f, "by distance");
        ExpectNear(spline.Evaluate(t).forward, math::Normalize(b - a), 1e-5f, "forward");
    }
}

TEST(SplineLength, PartialLengthsAddUpAndIgnoreOrder) {
    const Spline spline(WavyPoints());
    const float a = spline.CalculateLength(0.0, 0.3);
    const float b = spline.CalculateLength(0.3, 0.85);
    const float c = spline.CalculateLength(0.85, 1.0);
    EXPECT_NEAR(a + b + c, spline.Length(), spline.Length() * 1e-6f);
    // Swapped fractions give the same positive length, not a negative one.
    EXPECT_FLOAT_EQ(spline.CalculateLength(0.85, 0.3), b);
    EXPECT_EQ(spline.CalculateLength(-3.0, 0.0), 0.f) << "fractions clamp to [0, 1]";
    EXPECT_FLOAT_EQ(spline.CalculateLength(0.0, 7.0), spline.Length());
}

// --- distance, travel and projection -------------------------------------------------------

// Arc length measured the slow way: chords over a very fine walk along the fraction.
std::vector<float> ReferenceDistances(const Spline& spline, int steps) {
    // Starting with 0 makes entry i the distance at step i, for `steps + 1` entries in all.
    std::vector<float> distances{0.f};
    // Summed in double, since adding hundreds of thousands of tiny chords in float would lose more
    // than the tolerances allow.
    double sum = 0.0;
    Vec3 previous = spline.EvaluatePosition(0.0);
    for (int i = 1; i <= steps; ++i) {
        const Vec3 p = spline.EvaluatePosition(static_cast<double>(i) / steps);
        sum += glm::length(p - previous);
        previous = p;
        distances.push_back(static_cast<float>(sum));
    }
    return distances;
}

TEST(SplineDistance, TableMatchesAFineMeasureBothWays) {
    const Spline spline(WavyPoints());
    constexpr int Steps = 200000;
    const std::vector<float> reference = ReferenceDistances(spline, Steps);
    EXPECT_NEAR(spline.Length(), reference.back(), reference.back() * 1e-5f);
    // A stride of 800 compares 251 of the 200,001 reference entries, both ends included.
    for (int i = 0; i <= Steps; i += Steps / 250) {
        const double t = static_cast<double>(i) / Steps;
        // Checks fraction to distance; the next check goes the other way, from the reference
        // distance back to the position.
        EXPECT_NEAR(spline.FractionToDistance(t), reference[static_cast<size_t>(i)], 1e-3f)
            << "at fraction " << t;
        ExpectNear(spline.EvaluateAtDistance(reference[static_cast<size_t>(i)]).position,
                   spline.EvaluatePosition(t), 1e-3f, "by distance at fraction " + std::to_string(t));
    }
    EXPECT_EQ(spline.DistanceToFraction(-1.f), 0.0);
    EXPECT_EQ(spline.DistanceToFraction(spline.Length() + 1.f), 1.0);
    // NaN maps to the start, so it doesn't spread into later evaluations.
    EXPECT_EQ(spline.DistanceToFraction(std::nanf("")), 0.0);
}

TEST(SplineTravel, TravelThenProjectComesBackToTheSamePlace) {
    const Spline spline(WavyPoints());
    const float length = spline.Length();
    struct Case {
        double from;
        float distance;
        Spline::Direction direction;
    };
    // Every case must stay within the spline, because Travel clamps at the ends and the distance
    // covered would then fall short. A negative distance going forward moves backwards.
    const Case cases[] = {
        {0.0, 10.f, Spline::Direction::Forward},  {0.1, 33.3f, Spline::Direction::Forward},
        {0.5, 0.25f, Spline::Direction::Forward}, {0.9, 12.f, Spline::Direction::Backward},
        {0.8, 50.f, Spline::Direction::Backward}, {0.7, -5.f, Spline::Direction::Forward},
        {0.33, 0.f, Spline::Direction::Backward},
    };
    for (const Case& c : cases) {
        const double t = spline.Travel(c.from, c.distance, c.direction);
        const float signedDistance = c.direction == Spline::Direction::Forward ? c.distance : -c.distance;
        EXPECT_NEAR(spline.FractionToDistance(t) - spline.FractionToDistance(c.from), signedDistance, 1e-3f)
            << "from " << c.from << " by " << signedDistance;
        // The point reached lies on the curve, so projecting it must find the same distance again,
        // not merely a nearby point.
        const double back = spline.Project(spline.Evaluate(t).position);
        EXPECT_NEAR(spline.FractionToDistance(back), spline.FractionToDistance(t), 1e-3f)
            << "projection of the point reached from " << c.from;
    }
    EXPECT_EQ(spline.Travel(0.5, 2.f * length), 1.0) << "travel clamps at the exit";
    EXPECT_EQ(spline.Travel(0.5, 2.f * length, Spline::Direction::Backward), 0.0) << "and at the entry";
}

// The nearest point found by brute force over a dense walk along the curve.
Vec3 BruteForceNearest(const Spline& spline, const Vec3& query) {
    Vec3 best = spline.EvaluatePosition(0.0);
    for (int i = 1; i <= 100000; ++i) {
        const Vec3 p = spline.EvaluatePosition(i / 100000.0);
        if (glm::length(p - query) < glm::length(best - query)) best = p;
    }
    return best;
}

void ExpectProjectsToTheNearest(const Spline& spline, const Vec3& query) {
    const Vec3 found = spline.EvaluatePosition(spline.Project(query));
    const Vec3 nearest = BruteForceNearest(spline, query);
    const std::string where = "query (" + std::to_string(query.x) + ", " + std::to_string(query.y) + ", " +
                              std::to_string(query.z) + ")";
    // The walk visits separate samples, so Project may come out nearer than it but not farther
    // beyond rounding. The check after this one also requires the same place, to 0.02.
    EXPECT_LE(glm::length(found - query), glm::length(nearest - query) + 1e-4f) << where;
    ExpectNear(found, nearest, 0.02f, where);
}

TEST(SplineProject, FindsTheNearestPointAroundAWindingRoad) {
    const Spline spline(WavyPoints());
    for (int i = 0; i <= 40; ++i) {
        const SplineSample s = spline.Evaluate(i / 40.0);
        // One query close to the road and one swinging up to 4 units to either side, where the
        // nearest point can move well away from the starting sample.
        ExpectProjectsToTheNearest(spline, s.position + s.right * 0.3f + s.up * 0.2f);
        ExpectProjectsToTheNearest(spline, s.position + s.right * (4.f * std::sin(3.f * i)) + s.up * 2.f);
    }
    // Before the start and far beyond the end, where the answer is at or near an end of the curve.
    ExpectProjectsToTheNearest(spline, {0, 0, -10});
    ExpectProjectsToTheNearest(spline, {0, 10, 200});
}

// Two parallel arms joined by a bend: a search that only looks near its start would stay on the
// wrong arm.
TEST(SplineProject, FindsTheNearerOfTwoArms) {
    const Spline spline(
        PointsAt({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}, {5, 0, 25}, {10, 0, 20}, {10, 0, 10}, {10, 0, 0}}));
    struct Case {
        Vec3 query;
        float armX;  // x of the arm the answer must lie on
    };
    // The query (6, 3, 12) is 5 from the arm at x = 10 and about 6.7 from the one at x = 0, so the
    // far arm in travel order wins.
    const Case cases[] = {
        {{1.f, 0.f, 5.f}, 0.f},  {{9.f, 0.f, 5.f}, 10.f}, {{6.f, 3.f, 12.f}, 10.f},
        {{4.f, -2.f, 3.f}, 0.f}, {{0.f, 0.f, -7.f}, 0.f}, {{10.f, 1.f, -3.f}, 10.f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(spline.EvaluatePosition(spline.Project(c.query)).x, c.armX, 0.2f)
            << "query at x " << c.query.x << ", z " << c.query.z;
        ExpectProjectsToTheNearest(spline, c.query);
    }
    ExpectProjectsToTheNearest(spline, {5.f, 0.f, 40.f});
    ExpectProjectsToTheNearest(spline, {5.f, 0.f, 10.f});  // half-way between the arms: either will do
}

// --- frames and sizes ----------------------------------------------------------------------

TEST(SplineFrame, IsOrthonormalEverywhere) {
    std::vector<SplinePoint> points = WavyPoints();
    points[5].up = math::Zero;                  // the owner's up stands in
    points[9].up = {0.f, 0.f, 1.f};             // along the road
    points[10].up = {0.f, -1.f, 0.f};           // upside down next to a right-way-up point
    points[11].position = points[12].position;  // two coincident points
    const Spline climbing(points);
    // Here the default up is parallel to the direction of travel, so cross(up, forward) is zero
    // and the frame needs another way to choose its right.
    const Spline vertical(PointsAt({{0, 0, 0}, {0, 5, 0}, {0, 10, 0}}));
    for (const Spline* spline : {&climbing, &vertical}) {
        for (int i = 0; i <= 500; ++i) {
            const SplineSample s = spline->Evaluate(i / 500.0);
            // Fatal, so one bad sample ends the test instead of repeating its failure for hundreds
            // of fractions.
            ASSERT_TRUE(math::IsFinite(s.position) && std::isfinite(s.size)) << "at " << i / 500.0;
            ExpectOrthonormal(s, "at fraction " + std::to_string(i / 500.0));
        }
    }
}

TEST(SplineFrame, FollowsThePointsUpAndSize) {
    std::vector<SplinePoint> points = PointsAt({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}});
    const Vec3 tilted = math::Normalize(Vec3{1.f, 1.f, 0.f});
    points[0].size = 2.f;
    points[1].size = 6.f;
    points[2].size = 4.f;
    points[2].up = tilted;
    const Spline spline(points);
    EXPECT_FLOAT_EQ(spline.Evaluate(0.0).size, 2.f);
    // Fraction 0.25 is half-way through the first of two equal segments, so the size is midway
    // between 2 and 6.
    EXPECT_FLOAT_EQ(spline.Evaluate(0.25).size, 4.f);
    EXPECT_FLOAT_EQ(spline.Evaluate(0.5).size, 6.f);
    EXPECT_FLOAT_EQ(spline.Evaluate(1.0).size, 4.f);
    ExpectNear(spline.Evaluate(0.0).up, math::Up, 1e-5f, "start up");
    ExpectNear(spline.Evaluate(1.0).up, tilted, 1e-5f, "end up");
    // With up +y and forward +z, cross(up, forward) is +x.
    ExpectNear(spline.Evaluate(0.0).right, math::Right, 1e-5f, "start right");
    EXPECT_EQ(spline.Evaluate(0.25).percent, 0.25);
}

// --- degenerate splines --------------------------------------------------------------------

struct DegenerateCase {
    const char* name;
    std::vector<Vec3> points;
    Vec3 expected;  // every answer's position, with the owner moved to (3, 4, 5)
};

class SplineDegenerate : public testing::TestWithParam<DegenerateCase> {};

TEST_P(SplineDegenerate, AnswersWithTheFirstPointAndNeverNaN) {
    const DegenerateCase& c = GetParam();
    Spline spline(PointsAt(c.points));
    // The turn takes local +z to world +x and local +x to world -z. A point at local (1, 0, 0)
    // therefore lands at (3, 4, 4), and the frame's forward is +x.
    spline.SetWorldTransform(math::TRS({3, 4, 5}, math::Euler(0, 90, 0), math::One));
    EXPECT_EQ(spline.Length(), 0.f);
    EXPECT_EQ(spline.CalculateLength(0.0, 1.0), 0.f);
    // Fractions outside 0 to 1 and NaN must get the same answer as valid ones.
    for (const double t : {-1.0, 0.0, 0.5, 1.0, 2.0, static_cast<double>(std::nanf(""))}) {
        const SplineSample s = spline.Evaluate(t);
        ExpectNear(s.position, c.expected, 1e-5f, "Evaluate");
        ExpectOrthonormal(s, "Evaluate");
        ExpectNear(s.forward, math::Right, 1e-5f, "faces the owner's forward");
        EXPECT_EQ(spline.FractionToDistance(t), 0.f);
    }
    for (const float d : {-5.f, 0.f, 5.f}) {
        ExpectNear(spline.EvaluateAtDistance(d).position, c.expected, 1e-5f, "EvaluateAtDistance");
        // A distance past the end normally gives fraction 1, but a spline with no length answers 0
        // for each distance tried.
        EXPECT_EQ(spline.DistanceToFraction(d), 0.0);
        EXPECT_EQ(spline.Travel(0.5, d), 0.0);
    }
    EXPECT_EQ(spline.Project({100, 0, 0}), 0.0);
    ExpectNear(spline.EvaluatePosition(0.7), c.expected, 1e-5f, "EvaluatePosition");
}

// Without points the owner's own position, (3, 4, 5), is the answer. The other cases answer with
// their first point in world space.
INSTANTIATE_TEST_SUITE_P(Shapes, SplineDegenerate,
                         testing::Values(DegenerateCase{"NoPoints", {}, {3, 4, 5}},
                                         DegenerateCase{"OnePoint", {{1, 0, 0}}, {3, 4, 4}},
                                         DegenerateCase{"TwoCoincident", {{1, 0, 0}, {1, 0, 0}}, {3, 4, 4}},
                                         DegenerateCase{"ManyCoincident",
                                                        {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}},
                                                        {3, 4, 4}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SplineDegenerate, CoincidentPointsInsideALongerSplineKeepItUsable) {
    const Spline spline(PointsAt({{0, 0, 0}, {0, 0, 5}, {0, 0, 5}, {0, 0, 5}, {5, 0, 10}}));
    for (int i = 0; i <= 400; ++i) {
        const SplineSample s = spline.Evaluate(i / 400.0);
        ASSERT_TRUE(math::IsFinite(s.position) && math::IsFinite(s.forward)) << "at " << i / 400.0;
        ExpectOrthonormal(s, "at fraction " + std::to_string(i / 400.0));
    }
    // The result is checked by position, which doesn't depend on how fractions fall among the
    // zero-length segments.
    const double t = spline.Travel(0.0, 5.f);
    ExpectNear(spline.EvaluatePosition(t), {0, 0, 5}, 1e-3f, "travelled onto the coincident points");
}

struct HazardCase {
    const char* name;
    std::vector<SplinePoint> points;
    const char* warning;  // empty: none
};

class SplineHazards : public testing::TestWithParam<HazardCase> {};

TEST_P(SplineHazards, SilentHazardsInAPointListAreWarnedOnceNamingTheOwner) {
    const HazardCase& c = GetParam();
    // Must exist before SetPoints, which is where the warnings are raised.
    support::LogLines log;
    Spline spline;
    spline.SetPoints(c.points, "Level/Roads/Start");
    if (*c.warning == '\0') {
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u) << log.Text(engine::LogLevel::Warning);
    } else {
        // The total is checked as well as the text, so a second, unrelated warning fails the test,
        // and several bad points have to share one line.
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u) << log.Text(engine::LogLevel::Warning);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, c.warning), 1u) << log.Text(engine::LogLevel::Warning);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "\"Level/Roads/Start\""), 1u);
    }
}

// A point counts as a duplicate when it matches the one just before it. In the five-point list,
// points 2 and 3 do, hence a count of 2 with point 2 first. Ending where the road began is no
// duplicate, because other points lie between.
INSTANTIATE_TEST_SUITE_P(
    Lists, SplineHazards,
    testing::Values(HazardCase{"Sound", PointsAt({{0, 0, 0}, {0, 0, 5}, {0, 0, 10}}), ""},
                    HazardCase{"DuplicatePoints",
                               PointsAt({{0, 0, 0}, {0, 0, 5}, {0, 0, 5}, {0, 0, 5}, {0, 0, 9}}),
                               "2 point(s) at the same place as the one before (first: point 2)"},
                    HazardCase{"ZeroWidth", PointsAt({{0, 0, 0}, {0, 0, 5}}, 0.f),
                               "2 point(s) of zero width (first: point 0)"},
                    HazardCase{"SameEndsApartIsSound", PointsAt({{0, 0, 0}, {0, 0, 5}, {0, 0, 0}}), ""}),
    [](const auto& info) { return std::string(info.param.name); });

// --- world space ---------------------------------------------------------------------------

TEST(SplineWorld, PointsReadAndWriteThroughTheOwnersTransform) {
    const Mat4 world = math::TRS({10, 0, -4}, math::Euler(0, 90, 0), Vec3{2.f});
    Spline spline(PointsAt({{0, 0, 0}, {0, 0, 5}, {0, 0, 10}}, 3.f));
    spline.SetWorldTransform(world);

    // Local +z becomes world +x, doubled.
    ExpectNear(spline.GetPointWorld(1).position, {20, 0, -4}, 1e-4f, "read in world space");
    ExpectNear(spline.GetPointWorld(1).up, math::Up, 1e-5f, "up in world space");
    // The size is not multiplied by the owner's scale: it stays 3 although lengths double.
    EXPECT_EQ(spline.GetPointWorld(1).size, 3.f);
    EXPECT_NEAR(spline.Length(), 20.f, 1e-3f);
    ExpectNear(spline.Evaluate(1.0).position, {30, 0, -4}, 1e-4f, "evaluation is in world space");
    ExpectNear(spline.Evaluate(0.0).forward, math::Right, 1e-5f, "forward in world space");

    // Moving the last point 10 units further along the road in world space.
    SplinePoint last = spline.GetPointWorld(2);
    last.position += Vec3{10, 0, 0};
    last.up = math::Normalize(Vec3{0, 1, 1});
    spline.SetPointWorld(2, last);
    // 10 world units along +x are 5 local units along +z at scale 2, which moves the point from z
    // = 10 to 15.
    ExpectNear(spline.GetPoint(2).position, {0, 0, 15}, 1e-4f, "stored in local space");
    ExpectNear(spline.GetPointWorld(2).position, last.position, 1e-4f, "read back in world space");
    ExpectNear(spline.GetPointWorld(2).up, last.up, 1e-5f, "up read back in world space");
    ExpectNear(spline.Evaluate(1.0).position, {40, 0, -4}, 1e-4f, "the curve follows the edit");
    // 15 local units doubled. The curve was measured again after the edit, without a call to
    // Rebuild.
    EXPECT_NEAR(spline.Length(), 30.f, 1e-2f);

    // Moving the owner moves the curve, not the local points.
    spline.SetWorldTransform(math::TRS({0, 1, 0}, math::Identity, math::One));
    // The new transform has neither turn nor scale, so the stored (0, 0, 15) is just lifted by 1.
    ExpectNear(spline.Evaluate(1.0).position, {0, 1, 15}, 1e-4f, "after the owner moved");
}

TEST(SplineWorld, PointsLoadFromJsonThroughTheirReflectedFields) {
    const auto json = nlohmann::json::parse(
        R"([{"position": [0, 0, 0], "size": 4, "up": [0, 1, 0]}, {"position": [0, 0, 12], "size": 6, "up": [0, 0, 0]}])");
    std::vector<SplinePoint> points;
    engine::JsonReadContext context("road.json");
    // gtest evaluates the streamed message just on failure, so `front()` isn't called on an empty
    // error list when reading succeeds.
    ASSERT_TRUE(engine::ReadJsonValue(json, points, context, "points")) << context.Errors().front();
    const Spline spline(points);
    EXPECT_EQ(spline.PointCount(), 2);
    EXPECT_NEAR(spline.Length(), 12.f, 1e-4f);
    EXPECT_FLOAT_EQ(spline.Evaluate(1.0).size, 6.f);
    ExpectNear(spline.Evaluate(1.0).up, math::Up, 1e-5f, "a zero up is the owner's up");
}

TEST(SplineWorld, RebuildAnswersWithTheLatestEdits) {
    Spline spline(PointsAt({{0, 0, 0}, {0, 0, 10}}));
    EXPECT_NEAR(spline.Length(), 10.f, 1e-4f);
    spline.AddPoint({{0, 0, 30}, 2.f, math::Up});
    spline.Rebuild();
    EXPECT_NEAR(spline.Length(), 30.f, 1e-3f);
    // Pulls the last point back from z = 30 to 20. A cached length that missed the edit would
    // still read 30.
    spline.SetPoint(2, {{0, 0, 20}, 2.f, math::Up});
    EXPECT_NEAR(spline.Length(), 20.f, 1e-3f) << "queries see an edit even without Rebuild()";
    EXPECT_EQ(spline.PointCount(), 3);
}

TEST(SplineWorld, BadPointsTransformsAndIndicesAreRefusedWithAnError) {
    const QuietLog log;
    Spline spline(PointsAt({{0, 0, 0}, {0, 0, 10}}));
    const float nan = std::nanf("");
    spline.AddPoint({{nan, 0, 0}, 1.f, math::Up});
    // A negative size is refused outright, whereas a size of zero is accepted with a warning.
    spline.AddPoint({{0, 0, 20}, -1.f, math::Up});
    spline.SetPoint(1, {{0, 0, 5}, std::numeric_limits<float>::infinity(), math::Up});
    spline.SetPoint(7, {{0, 0, 5}, 1.f, math::Up});
    spline.SetPointWorld(-1, {{0, 0, 5}, 1.f, math::Up});
    // A zero scale can't be inverted, and world-space points could not be written back to local
    // space through it.
    spline.SetWorldTransform(math::TRS({0, 0, 0}, math::Identity, Vec3{0.f}));
    Mat4 broken{1.f};
    // glm stores matrices by column, so this is the x of the translation.
    broken[3][0] = nan;
    spline.SetWorldTransform(broken);
    // An index out of range gives a point at the origin and logs an error, the eighth after two
    // refused additions, three refused point edits and two refused transforms.
    EXPECT_EQ(spline.GetPoint(5).position, math::Zero);
    EXPECT_EQ(log.Errors(), 8u);
    EXPECT_EQ(spline.PointCount(), 2);
    EXPECT_NEAR(spline.Length(), 10.f, 1e-4f);
    ExpectNear(spline.Evaluate(1.0).position, {0, 0, 10}, 1e-5f, "unchanged by refused edits");
    // NaN in a query answers with the start of the spline and logs one error for each call.
    EXPECT_EQ(spline.Travel(0.0, nan), 0.0);
    EXPECT_EQ(spline.Project({nan, 0, 0}), 0.0);
    EXPECT_EQ(log.Errors(), 10u);

    // The constructor drops the bad point and keeps its neighbours, with a single error, rather
    // than refusing the whole list.
    const Spline filtered(PointsAt({{0, 0, 0}, {0, nan, 1}, {0, 0, 2}}));
    EXPECT_EQ(filtered.PointCount(), 2);
    EXPECT_EQ(log.Errors(), 11u);
}

}  // namespace
