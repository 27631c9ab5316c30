/*
 * Tests how remote values are bound to the fields of an object. ApplyRemoteConfigForInstance goes
 * through the object's Reflect method, forms a key from each field's name and prefix, and either
 * stores the converted value or keeps the current one. The tests cover which fields take part, how
 * text turns into arrays, what a valid range refuses and what the warnings say. Most of them start
 * from fresh default values and compare against those defaults, so a changed default also changes
 * what the tests expect.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "GameTestScene.h"
#include "engine/core/Color.h"
#include "engine/platform/RemoteConfigService.h"
#include "game/core/DiscardRemoteConfigAttribute.h"
#include "game/core/NamePrefixRemoteConfigAttribute.h"
#include "game/core/RemoteConfigHelper.h"
#include "game/core/RemoteConfigParameterAttribute.h"

namespace {

using gametest::LogLines;

// One field of every kind the binding meets, with and without marks.
struct Tunables {
    bool flag = false;
    int32_t count = 1;
    int64_t big = 2;
    float speed = 3.f;
    double precise = 4.0;
    std::string title = "title";
    // The array cases further down count on {2, 4} as the value that is kept when a remote text is
    // refused.
    std::vector<int32_t> depths{2, 4};
    std::vector<float> multipliers{3.f, 2.f, 1.5f};
    std::vector<double> weights{0.5};
    // This field, `range`, `names` and `mode` have types the binding does not support; they are
    // here to show that such fields are passed over.
    engine::Color tint = engine::Color::FromRgb(0x336699);
    engine::Vec2 range{1.f, 2.f};
    std::vector<std::string> names{"a"};
    enum class Mode { A, B } mode = Mode::A;
    int32_t marked = 5;
    int32_t discarded = 6;
    int32_t markedAndDiscarded = 7;
    float prefixed = 8.f;
    // Belongs to the object, not to the type, so two objects of this struct can listen to
    // different keys for the same field.
    NamePrefixRemoteConfigAttribute prefixMark;

    // The visitor gets each field's name, which doubles as the remote key, a reference through
    // which it can write, and optionally marks that change how the field is bound.
    template <class V>
    void Reflect(V& v) {
        v("flag", flag);
        v("count", count);
        v("big", big);
        v("speed", speed);
        v("precise", precise);
        v("title", title);
        v("depths", depths);
        v("multipliers", multipliers);
        v("weights", weights);
        v("tint", tint);
        v("range", range);
        v("names", names);
        v("mode", mode);
        v("marked", marked, RemoteConfigParameterAttribute::Mark());
        v("discarded", discarded, DiscardRemoteConfigAttribute::Mark());
        // Both flags are set on purpose, to settle which one wins when they contradict each other.
        v("markedAndDiscarded", markedAndDiscarded,
          engine::FieldMarks::Flags(RemoteConfigParameterAttribute::Flag |
                                    DiscardRemoteConfigAttribute::Flag));
        // Mark is evaluated on each visit, so a prefix changed by UpdatePrefix counts from the
        // next application on.
        v("prefixed", prefixed, prefixMark.Mark());
    }
};

class RemoteBinding : public ::testing::Test {
protected:
    LogLines log;
    Tunables t;
};

TEST_F(RemoteBinding, EveryFieldOfASupportedTypeTakesTheValueUnderItsOwnName) {
    // Arrays arrive in both accepted forms, as text joined by underscores and as a JSON array. The
    // value for "big" is above the 32-bit maximum of 2147483647, so it would not survive a detour
    // through a smaller integer.
    const auto remote = support::RemoteValues({{"flag", true},
                                               {"count", 11},
                                               {"big", 9000000000LL},
                                               {"speed", 3.5},
                                               {"precise", 0.125},
                                               {"title", "remote"},
                                               {"depths", "2_4_8"},
                                               {"multipliers", nlohmann::json::array({1, 2.5})},
                                               {"weights", "0.25_0.75"},
                                               {"marked", 50}});
    RemoteConfigHelper::ApplyRemoteConfigForInstance(t, true, remote);
    EXPECT_TRUE(t.flag);
    EXPECT_EQ(t.count, 11);
    EXPECT_EQ(t.big, 9000000000LL);
    EXPECT_FLOAT_EQ(t.speed, 3.5f);
    EXPECT_DOUBLE_EQ(t.precise, 0.125);
    EXPECT_EQ(t.title, "remote");
    EXPECT_EQ(t.depths, (std::vector<int32_t>{2, 4, 8})) << "the array takes the remote length";
    EXPECT_EQ(t.multipliers, (std::vector<float>{1.f, 2.5f}));
    EXPECT_EQ(t.weights, (std::vector<double>{0.25, 0.75}));
    EXPECT_EQ(t.marked, 50);
    // Fields without a remote value, such as "tint" or "prefixed", are skipped silently.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
}

TEST_F(RemoteBinding, UnknownKeysKeepEveryValue) {
    RemoteConfigHelper::ApplyRemoteConfigForInstance(t, true,
                                                     support::RemoteValues(nlohmann::json::object()));
    // A second, untouched object supplies the expected values, so this test needs no edit when a
    // default changes.
    const Tunables fresh;
    EXPECT_EQ(t.count, fresh.count);
    EXPECT_EQ(t.title, fresh.title);
    EXPECT_EQ(t.depths, fresh.depths);
    EXPECT_EQ(t.multipliers, fresh.multipliers);
}

TEST_F(RemoteBinding, UnsupportedTypesAreLeftAlone) {
    // The values look usable for their fields, and automatic binding is on, so it is the field
    // type alone that keeps them out.
    const auto remote =
        support::RemoteValues({{"tint", "#FF0000"}, {"range", "5_6"}, {"names", "x_y"}, {"mode", 1}});
    RemoteConfigHelper::ApplyRemoteConfigForInstance(t, true, remote);
    EXPECT_EQ(t.tint, engine::Color::FromRgb(0x336699)) << "a colour field is untouched";
    EXPECT_EQ(t.range, engine::Vec2(1.f, 2.f));
    EXPECT_EQ(t.names, std::vector<std::string>{"a"});
    EXPECT_EQ(t.mode, Tunables::Mode::A);
}

TEST_F(RemoteBinding, MarksDecideWhichFieldsAreBound) {
    const auto remote =
        support::RemoteValues({{"count", 11}, {"marked", 50}, {"discarded", 60}, {"markedAndDiscarded", 70}});
    // Automatic and marked-only binding use separate objects, so values stored by the first call
    // cannot show up in the checks of the second.
    Tunables automatic;
    RemoteConfigHelper::ApplyRemoteConfigForInstance(automatic, true, remote);
    EXPECT_EQ(automatic.count, 11);
    EXPECT_EQ(automatic.marked, 50);
    EXPECT_EQ(automatic.discarded, 6) << "discarded fields are never bound";
    EXPECT_EQ(automatic.markedAndDiscarded, 7) << "discard wins over the parameter mark";

    // With automatic binding off, a field needs the parameter mark to be bound: "count" stays at 1
    // although the remote side has 11 for it.
    RemoteConfigHelper::ApplyRemoteConfigForInstance(t, false, remote);
    EXPECT_EQ(t.count, 1) << "without automatic binding unmarked fields stay";
    EXPECT_EQ(t.marked, 50) << "the parameter mark binds without automatic binding";
    EXPECT_EQ(t.markedAndDiscarded, 7);
}

TEST_F(RemoteBinding, APrefixMarkPutsThePrefixInFrontOfTheName) {
    // All three candidate keys are present with different values, so the number that ends up in
    // the field tells which key was read.
    const auto remote = support::RemoteValues(
        {{"prefixed", 1.f}, {"RateUpgradeItemprefixed", 2.f}, {"PowerUpgradeItemprefixed", 3.f}});
    RemoteConfigHelper::ApplyRemoteConfigForInstance(t, true, remote);
    EXPECT_FLOAT_EQ(t.prefixed, 1.f) << "an empty prefix leaves the name alone";

    // The prefix is joined directly to the field name with no separator, giving
    // "RateUpgradeItemprefixed" and therefore 2.
    t.prefixMark.UpdatePrefix("RateUpgradeItem");
    RemoteConfigHelper::ApplyRemoteConfigForInstance(t, true, remote);
    EXPECT_FLOAT_EQ(t.prefixed, 2.f);

    Tunables other;
    other.prefixMark.UpdatePrefix("PowerUpgradeItem");
    RemoteConfigHelper::ApplyRemoteConfigForInstance(other, true, remote);
    EXPECT_FLOAT_EQ(other.prefixed, 3.f) << "each owner binds its own key";
    // Giving `other` a prefix must not disturb the first object, which still holds the value from
    // its own key.
    EXPECT_FLOAT_EQ(t.prefixed, 2.f);
}

// One remote value for "depths" and the array expected afterwards. A case that warns must have a
// text as its remote value, because the test reads it back as a string to look for it in the
// warning.
struct ArrayCase {
    const char* name;
    nlohmann::json remote;
    std::vector<int32_t> expected;
    bool warns;
};
// GoogleTest finds this function through the argument's namespace and uses it to print the
// parameter by name, where it would otherwise dump raw bytes.
void PrintTo(const ArrayCase& c, std::ostream* os) {
    *os << c.name;
}

class RemoteArrays : public ::testing::TestWithParam<ArrayCase> {};

TEST_P(RemoteArrays, TextBecomesTheWholeArrayOrTheFieldKeepsItsValue) {
    const ArrayCase& c = GetParam();
    LogLines log;
    Tunables t;
    RemoteConfigHelper::ApplyRemoteConfigForInstance(t, true, support::RemoteValues({{"depths", c.remote}}));
    EXPECT_EQ(t.depths, c.expected);
    // The log is created inside the test, so the count covers this one application: exactly one
    // warning naming the key, or none.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "\"depths\""), c.warns ? 1u : 0u);
    if (c.warns) {
        // For the empty text this looks for two quotation marks in a row.
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "\"" + c.remote.get<std::string>() + "\""), 1u)
            << "names the text";
    }
}

// An array is taken whole or not at all: in "2_x" the first piece is valid, yet {2, 4} stays.
// "2_4_" fails on the empty piece after its last separator, and 99999999999 does not fit into 32
// bits. "SameAsCurrent" ends with the same array as the refused texts, so the missing warning is
// what tells it apart. The lambda puts the case name into the test name, so names must be unique
// and free of spaces.
INSTANTIATE_TEST_SUITE_P(Cases, RemoteArrays,
                         ::testing::Values(ArrayCase{"ThreeElements", "2_4_8", {2, 4, 8}, false},
                                           ArrayCase{"SpacesAroundNumbers", "2 _ 4", {2, 4}, false},
                                           ArrayCase{"OneElement", "7", {7}, false},
                                           ArrayCase{
                                               "JsonArray", nlohmann::json::array({5, 6}), {5, 6}, false},
                                           ArrayCase{"PlusSign", "+3_4", {3, 4}, false},
                                           ArrayCase{"SameAsCurrent", "2_4", {2, 4}, false},
                                           ArrayCase{"EmptyTextKeepsTheOldValue", "", {2, 4}, true},
                                           ArrayCase{"BlankTextKeepsTheOldValue", "  ", {2, 4}, true},
                                           ArrayCase{"TrailingSeparator", "2_4_", {2, 4}, true},
                                           ArrayCase{"NotANumber", "2_x", {2, 4}, true},
                                           ArrayCase{"FractionInIntegers", "2_4.5", {2, 4}, true},
                                           ArrayCase{"OutOfRange", "2_99999999999", {2, 4}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Whole numbers lose their decimal point, so 80.f is written as "80" while 1.5f keeps its
// fraction. An empty array becomes an empty text, which the array cases above refuse as a remote
// value.
TEST(RemoteArrayText, ElementsJoinedWithTheShortestExactNumbers) {
    EXPECT_EQ(RemoteConfigHelper::GetArrayDefaultData(std::vector<float>{0.f, 80.f, 100.f}), "0_80_100");
    EXPECT_EQ(RemoteConfigHelper::GetArrayDefaultData(std::vector<float>{3.f, 2.f, 1.5f}), "3_2_1.5");
    EXPECT_EQ(RemoteConfigHelper::GetArrayDefaultData(std::vector<int32_t>{-2, 40}), "-2_40");
    EXPECT_EQ(RemoteConfigHelper::GetArrayDefaultData(std::vector<double>{0.1}), "0.1");
    EXPECT_EQ(RemoteConfigHelper::GetArrayDefaultData(std::vector<float>{}), "");
    // Every float reads back as itself, so an unchanged remote text never alters an array.
    const std::vector<float> awkward{0.1f, 1.f / 3.f, 16777217.f, 1e-7f, 3.4e38f};
    // The samples are hard to write exactly: 0.1 and one third have no finite binary form,
    // 16777217 is rounded to 16777216 when stored as a float, and 3.4e38 lies just below the
    // largest float.
    EXPECT_EQ(RemoteConfigHelper::ParseArrayData<float>(RemoteConfigHelper::GetArrayDefaultData(awkward)),
              awkward);
}

TEST(RemoteArrayText, FloatPiecesRejectNonFiniteValues) {
    // One bad piece rejects the whole text, even after a valid 1. Number parsers commonly accept
    // "inf" and "nan", so these need to be refused explicitly.
    EXPECT_EQ(RemoteConfigHelper::ParseArrayData<float>("1_inf"), std::nullopt);
    EXPECT_EQ(RemoteConfigHelper::ParseArrayData<float>("nan"), std::nullopt);
    // 1e39 is a proper number but exceeds the float maximum of about 3.4e38, so it counts as not
    // finite here.
    EXPECT_EQ(RemoteConfigHelper::ParseArrayData<float>("1_1e39"), std::nullopt);
    EXPECT_EQ(RemoteConfigHelper::ParseArrayData<double>(" 1.5 _ -2 "), (std::vector<double>{1.5, -2.0}));
}

// Fields with valid ranges: a remote value outside one is refused and the shipped value kept.
struct RangedTunables {
    float speed = 8.f;
    int32_t count = 3;
    double weight = 0.5;
    std::vector<float> thresholds{3.f, 5.f};
    NamePrefixRemoteConfigAttribute prefixMark;

    template <class V>
    void Reflect(V& v) {
        // Both ends belong to the range: the cases below accept a speed of 0.1 and a count of 10.
        v("speed", speed, engine::FieldMarks::Ranged(0.1f, 100.f));
        v("count", count, engine::FieldMarks::Ranged(0.f, 10.f));
        // A prefix and a range can share one mark. The prefix is left empty, so the key remains
        // "weight".
        v("weight", weight, prefixMark.Mark().Within(0.f, 1.f));
        // For an array the range applies to each element, not to its length.
        v("thresholds", thresholds, engine::FieldMarks::Ranged(1.f, 100.f));
    }
};

// `taken` is judged by whether a field changed, so an accepted case has to use a value different
// from the shipped one, such as 10 for a count of 3.
struct RangeCase {
    const char* name;
    const char* key;
    nlohmann::json remote;
    bool taken;
};
void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << c.name;
}

class RemoteRanges : public ::testing::TestWithParam<RangeCase> {};

TEST_P(RemoteRanges, AValueOutsideTheRangeIsRefusedWithOneWarning) {
    const RangeCase& c = GetParam();
    LogLines log;
    RangedTunables t;
    RemoteConfigHelper::ApplyRemoteConfigForInstance(t, true, support::RemoteValues({{c.key, c.remote}}));
    const RangedTunables shipped;
    // All fields are compared, not just the one named by the key, so a refused value that landed
    // in another field would be noticed as well.
    const bool changed = t.speed != shipped.speed || t.count != shipped.count || t.weight != shipped.weight ||
                         t.thresholds != shipped.thresholds;
    EXPECT_EQ(changed, c.taken);
    // A refused array also gives a single warning, not one per element.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.taken ? 0u : 1u);
    if (!c.taken) {
        // The wording matters: it separates a refusal by range from a value that could not be
        // converted at all.
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "outside its range"), 1u);
    }
}

// As a double, 0.1 is slightly smaller than 0.1f, so the low-end case would fail if the value were
// checked before its conversion to float. The "-8" is text that converts properly and is then
// refused by its range. 1e30 still fits into a float, so the limit of 100 is what stops it. In
// "3_0_5" the zero is below the minimum of 1 and takes the two good elements down with it.
INSTANTIATE_TEST_SUITE_P(Cases, RemoteRanges,
                         ::testing::Values(RangeCase{"SpeedInside", "speed", 12.5, true},
                                           RangeCase{"SpeedAtItsLowEnd", "speed", 0.1, true},
                                           RangeCase{"ZeroSpeed", "speed", 0, false},
                                           RangeCase{"NegativeSpeed", "speed", "-8", false},
                                           RangeCase{"HugeSpeed", "speed", 1e30, false},
                                           RangeCase{"CountAtItsHighEnd", "count", 10, true},
                                           RangeCase{"NegativeCount", "count", -1, false},
                                           RangeCase{"WeightWithAPrefixMark", "weight", 2.0, false},
                                           RangeCase{"ArrayInside", "thresholds", "1_50_100", true},
                                           RangeCase{"ArrayWithAZeroElement", "thresholds", "3_0_5", false},
                                           RangeCase{"ArrayWithAHugeElement", "thresholds",
                                                     nlohmann::json::array({3, 1e20}), false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RemoteConfigWarnings, QuoteOnlyAShortPrefixOfALongValue) {
    LogLines log;
    Tunables t;
    // The leading "2_" is well formed and the run of letters is not, so the text is refused and a
    // warning has to describe a value of 100002 characters.
    const std::string longText = "2_" + std::string(100000, 'x');
    RemoteConfigHelper::ApplyRemoteConfigForInstance(t, true, support::RemoteValues({{"depths", longText}}));
    ASSERT_EQ(log.Count(engine::LogLevel::Warning, "\"depths\""), 1u);
    // Every logged line is measured, so the long text cannot slip into some other message either.
    for (const auto& [level, line] : log.Lines())
        EXPECT_LT(line.size(), 300u) << "the whole value was quoted";
}

TEST_F(RemoteBinding, AScalarThatDoesNotFitKeepsTheValueWithAWarning) {
    // Each value has the wrong form for its field. The 3 for "flag" matters most: a loose
    // conversion to bool would have made it true.
    const auto remote =
        support::RemoteValues({{"count", "many"}, {"speed", "fast"}, {"flag", 3}, {"title", ""}});
    RemoteConfigHelper::ApplyRemoteConfigForInstance(t, true, remote);
    EXPECT_EQ(t.count, 1);
    EXPECT_FLOAT_EQ(t.speed, 3.f);
    EXPECT_FALSE(t.flag);
    EXPECT_EQ(t.title, "title") << "an empty text answer keeps the text";
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "\"count\""), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "\"speed\""), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "\"flag\""), 1u);
}

}  // namespace
