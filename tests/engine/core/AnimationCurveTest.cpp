/*
 * Checks how a curve interpolates between its keys, how it treats keys that are unsorted or not
 * finite, and how it is read from and written to JSON. Building a curve in code is lenient: keys
 * are sorted and unusable ones are dropped with an error. Reading JSON is strict: one bad key
 * refuses the whole curve, and the caller gets its fallback. The tests observe errors through the
 * global log, so they restore its quiet setting afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/AnimationCurve.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Log.h"

namespace {

using engine::AnimationCurve;
using nlohmann::json;

// One curve with the points it must pass through; the name becomes the test's suffix, so it may
// not contain spaces.
struct SampleCase {
    const char* name;
    AnimationCurve curve;
    std::vector<std::pair<float, float>> samples;  // time, expected value
};

class AnimationCurveSamples : public testing::TestWithParam<SampleCase> {};

TEST_P(AnimationCurveSamples, EvaluateGivesTheExpectedValues) {
    const SampleCase& c = GetParam();
    for (const auto& [time, expected] : c.samples) {
        EXPECT_NEAR(c.curve.Evaluate(time), expected, 1e-5f) << "at time " << time;
    }
}

// Linear and EaseInOut take start time, start value, end time and end value, so the range case
// falls by 5 per unit: 10 at time 2, 5 at time 3. The smooth step at 0.25 is 3 * 0.0625 - 2 *
// 0.015625 = 0.15625. A key lists time, value, arriving slope and leaving slope. Times outside the
// keys take the nearest end value, and a NaN time gives the first key's value.
INSTANTIATE_TEST_SUITE_P(
    Curves, AnimationCurveSamples,
    testing::Values(
        SampleCase{
            "Linear", AnimationCurve::Linear(), {{0.f, 0.f}, {0.25f, 0.25f}, {0.7f, 0.7f}, {1.f, 1.f}}},
        SampleCase{"LinearOverARange",
                   AnimationCurve::Linear(2.f, 10.f, 4.f, 0.f),
                   {{2.f, 10.f}, {3.f, 5.f}, {3.5f, 2.5f}, {4.f, 0.f}}},
        SampleCase{"Constant", AnimationCurve::Constant(3.f), {{0.f, 3.f}, {0.5f, 3.f}, {1.f, 3.f}}},
        // The smooth step 3s^2 - 2s^3.
        SampleCase{"EaseInOut",
                   AnimationCurve::EaseInOut(),
                   {{0.f, 0.f}, {0.25f, 0.15625f}, {0.5f, 0.5f}, {0.75f, 0.84375f}, {1.f, 1.f}}},
        SampleCase{"ClampsOutsideTheKeys",
                   AnimationCurve::Linear(1.f, 2.f, 3.f, 6.f),
                   {{-100.f, 2.f}, {0.f, 2.f}, {3.5f, 6.f}, {1e9f, 6.f}, {std::nanf(""), 2.f}}},
        SampleCase{"Empty", AnimationCurve(), {{0.f, 0.f}, {5.f, 0.f}}},
        SampleCase{"OneKey", AnimationCurve({{1.f, 7.f, 3.f, 3.f}}), {{0.f, 7.f}, {1.f, 7.f}, {2.f, 7.f}}},
        // Hermite with tangents: slope 1 leaving 0 and arriving at 1 with slope 0 over [0, 2]:
        // h10 * 2 * 1 + h01 * 1 at s = 0.5 is 0.125 * 2 + 0.5.
        SampleCase{"Tangents", AnimationCurve({{0.f, 0.f, 0.f, 1.f}, {2.f, 1.f, 0.f, 0.f}}), {{1.f, 0.75f}}},
        // Two keys at one time make a jump; the later key wins from that time on.
        SampleCase{"Step",
                   AnimationCurve({{0.f, 0.f}, {1.f, 0.f}, {1.f, 5.f}, {2.f, 5.f}}),
                   {{0.5f, 0.f}, {0.999f, 0.f}, {1.f, 5.f}, {1.5f, 5.f}}},
        SampleCase{"UnsortedKeysAreSorted",
                   AnimationCurve({{1.f, 1.f, 1.f, 1.f}, {0.f, 0.f, 1.f, 1.f}}),
                   {{0.5f, 0.5f}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnimationCurve, EaseInOutIsFlatAtBothEnds) {
    const AnimationCurve curve = AnimationCurve::EaseInOut(0.f, 0.f, 2.f, 4.f);
    // Small enough for the slope to be near zero: at h the curve has risen by about 3e-6, a slope
    // of 0.003, where a straight line would show 2.
    const float h = 1e-3f;
    EXPECT_NEAR((curve.Evaluate(h) - curve.Evaluate(0.f)) / h, 0.f, 1e-2f);
    EXPECT_NEAR((curve.Evaluate(2.f) - curve.Evaluate(2.f - h)) / h, 0.f, 1e-2f);
}

TEST(AnimationCurve, AddKeyKeepsTimeOrderAndRefusesNonFiniteKeys) {
    // The count runs on for the whole process, so only the difference says what this test caused.
    const uint64_t errorsBefore = engine::Log::ErrorCount();
    engine::Log::SetQuiet(true);
    AnimationCurve curve = AnimationCurve::Linear();
    curve.AddKey({0.5f, 3.f});
    curve.AddKey({std::nanf(""), 1.f});
    const AnimationCurve filtered({{0.f, 0.f}, {1.f, std::numeric_limits<float>::infinity()}});
    engine::Log::SetQuiet(false);
    // One error from the NaN time given to AddKey and one from the infinite value given to the
    // constructor. Both are counted although the log is quiet.
    EXPECT_EQ(engine::Log::ErrorCount() - errorsBefore, 2u);
    // The two keys of Linear plus the one at 0.5, which must land between them; the NaN key is not
    // stored.
    ASSERT_EQ(curve.Keys().size(), 3u);
    EXPECT_EQ(curve.Keys()[1].time, 0.5f);
    EXPECT_EQ(curve.Evaluate(0.5f), 3.f);
    EXPECT_EQ(filtered.Keys().size(), 1u);
}

TEST(AnimationCurveJson, KeysWithoutTangentsJoinInStraightLines) {
    const AnimationCurve curve = AnimationCurve::FromJson(json::parse("[[0, 0], [1, 2], [3, 0]]"));
    ASSERT_EQ(curve.Keys().size(), 3u);
    // The slope is 2 up to time 1 and -1 after it, so the middle key needs different arriving and
    // leaving tangents to keep both parts straight.
    for (const auto& [time, expected] : {std::pair{0.5f, 1.f}, {1.f, 2.f}, {2.f, 1.f}, {2.5f, 0.5f}}) {
        EXPECT_NEAR(curve.Evaluate(time), expected, 1e-5f) << "at time " << time;
    }
}

TEST(AnimationCurveJson, TangentsAreReadAndWrittenBack) {
    // Keys with and without tangents may be mixed. The last one gets slope 0, because the straight
    // line from (2, 1) to (3, 1) is level.
    const json source = json::parse("[[0, 0, 0, 1], [2, 1, 0, 0], [3, 1]]");
    const AnimationCurve curve = AnimationCurve::FromJson(source);
    EXPECT_NEAR(curve.Evaluate(1.f), 0.75f, 1e-5f);
    const json written = curve.ToJson();
    // Writing always gives four numbers for these keys, including the tangents that were worked
    // out on reading. The integers here match the written floats because the JSON library compares
    // numbers by value.
    EXPECT_EQ(written, json::parse("[[0, 0, 0, 1], [2, 1, 0, 0], [3, 1, 0, 0]]"));
    const AnimationCurve again = AnimationCurve::FromJson(written);
    // Steps of 0.125 are exact in binary, so the loop adds up no rounding error and really reaches
    // 4. It starts before the first key and ends after the last, which covers clamping too.
    for (float t = -1.f; t <= 4.f; t += 0.125f) EXPECT_EQ(again.Evaluate(t), curve.Evaluate(t)) << "at " << t;
    // An empty array is a valid curve without keys, not an error that would bring in the fallback.
    EXPECT_TRUE(AnimationCurve::FromJson(json::array()).Keys().empty());
}

// The default is a straight line from 0 to 1, so a field that was never read is easy to tell from
// the loaded curve.
struct CurveSettings {
    AnimationCurve swing = AnimationCurve::Linear();
    template <class V>
    void Reflect(V& v) {
        v("swing", swing);
    }
};

TEST(AnimationCurveJson, LoadsAsAReflectedField) {
    CurveSettings settings;
    engine::JsonReadContext context("settings.json");
    ASSERT_TRUE(engine::ReadReflected(json::parse(R"({"swing": [[0, 1], [2, 3]]})"), settings, context));
    EXPECT_FALSE(context.HasErrors());
    // Halfway between 1 and 3 is 2, whereas the default curve would give 1 here.
    EXPECT_NEAR(settings.swing.Evaluate(1.f), 2.f, 1e-5f);
}

struct BadJsonCase {
    const char* name;
    json value;
    const char* problem;  // part of the logged error
};

class AnimationCurveBadJson : public testing::TestWithParam<BadJsonCase> {};

TEST_P(AnimationCurveBadJson, LogsWhereAndWhatAndKeepsTheFallback) {
    const BadJsonCase& c = GetParam();
    std::string logged;
    // The sink writes into a local string by reference, so it has to be removed before that string
    // goes out of scope.
    const uint64_t sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error) logged += line;
    });
    engine::Log::SetQuiet(true);
    const AnimationCurve curve =
        AnimationCurve::FromJson(c.value, "ending.json: swingCurve", AnimationCurve::Constant(4.f));
    engine::Log::SetQuiet(false);
    engine::Log::RemoveSink(sink);
    EXPECT_EQ(curve.Evaluate(0.5f), 4.f) << "the fallback curve is returned";
    EXPECT_NE(logged.find("ending.json: swingCurve"), std::string::npos) << logged;
    EXPECT_NE(logged.find(c.problem), std::string::npos) << logged;
}

// A key is an array of two or four numbers, so one and three are both refused. 1e300 is a valid
// JSON number but exceeds the largest float. Times that go backwards are an error here, unlike in
// the constructor, which sorts them.
INSTANTIATE_TEST_SUITE_P(
    Inputs, AnimationCurveBadJson,
    testing::Values(BadJsonCase{"NotAnArray", json::parse(R"({"keys": []})"), "expected an array"},
                    BadJsonCase{"NumberInsteadOfKeys", json(3), "expected an array"},
                    BadJsonCase{"KeyNotAnArray", json::parse("[[0, 0], 5]"), "key 1 must be"},
                    BadJsonCase{"KeyOfThree", json::parse("[[0, 0, 1]]"), "key 0 must be"},
                    BadJsonCase{"KeyOfOne", json::parse("[[0]]"), "key 0 must be"},
                    BadJsonCase{"TextInAKey", json::parse(R"([[0, "one"]])"), "other than a number"},
                    BadJsonCase{"NullInAKey", json::parse("[[0, 0], [1, null, 0, 0]]"), "key 1 holds"},
                    BadJsonCase{"TooLargeForAFloat", json::parse("[[0, 1e300]]"), "out of range"},
                    BadJsonCase{"TimeGoesBack", json::parse("[[0, 0], [2, 1], [1, 0]]"), "comes before"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
