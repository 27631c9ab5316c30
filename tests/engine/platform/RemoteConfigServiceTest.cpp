/*
 * Checks how a flat JSON object of settings is loaded and how each typed getter converts, or
 * refuses to convert, the stored value. The getter tests share one table runner, which loads a
 * value under the key "k", asks for it with a default, and checks both the result and whether a
 * warning was logged. The remaining tests cover absent keys, repeated warnings, entries that
 * cannot be used, and files that are missing or malformed. A load replaces what was there before,
 * even when it fails on a file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "engine/platform/RemoteConfigService.h"
#include "support/LogLines.h"
#include "support/TempDir.h"

namespace engine {
namespace {

using nlohmann::json;
using support::LogLines;

// The members are public because CheckTable is a free function and works on the fixture from
// outside.
class RemoteConfig : public ::testing::Test {
public:
    std::string Write(const std::string& name, const std::string& text) { return dir_.Write(name, text); }
    // One value under the key "k", loaded the way a file would be.
    void LoadValue(const char* valueJson) {
        // The text is pasted in as raw JSON, so 12 becomes {"k":12}, a number, while "12" with its
        // own quotes becomes a string. A failed assert leaves this helper only, not the calling
        // test.
        ASSERT_TRUE(service.LoadFromJson(json::parse(std::string(R"({"k":)") + valueJson + "}"), "test"))
            << valueJson;
    }

    support::TempDir dir_{"remotecfg"};
    RemoteConfigService service;
};

// Each table row: the JSON value stored under "k", what the getter returns, and whether that
// return is the default because the value did not fit (which must be logged).
template <class T>
struct Case {
    const char* value;
    T expected;
    bool misfit;
};

// T is given explicitly by the callers, which lets the braced rows convert to Case<T>. The getter
// is passed as a callable so one loop serves every type.
template <class T, class Getter>
void CheckTable(RemoteConfig& fixture, std::initializer_list<Case<T>> cases, Getter get, T defaultValue) {
    for (const Case<T>& c : cases) {
        // The log is new for each row. Rows that follow each other can misfit for the same key and
        // type and must each warn once, so a load also has to forget which misfits were already
        // reported.
        LogLines log;
        fixture.LoadValue(c.value);
        const T got = get(defaultValue);
        // Floats are widened to double for the comparison, whose tolerance is then far smaller
        // than the gap between neighbouring floats, so a float result has to match exactly.
        if constexpr (std::is_floating_point_v<T>) {
            EXPECT_DOUBLE_EQ(got, c.expected) << c.value;
        } else {
            EXPECT_EQ(got, c.expected) << c.value;
        }
        EXPECT_EQ(log.Count(LogLevel::Warning, "\"k\""), c.misfit ? 1u : 0u) << c.value;
    }
}

TEST_F(RemoteConfig, GetInt) {
    // The default of -7 is not the expected result of any fitting row, so a returned default
    // cannot pass for a converted value.
    constexpr int32_t d = -7;
    // Numbers written as text are accepted with blanks or a plus sign around them, and "12.0" and
    // "1e3" count because they are whole. 2147483648 is one past the largest value and gives the
    // default instead of wrapping; 12.5 is not rounded.
    CheckTable<int32_t>(
        *this,
        {{"12", 12, false},
         {R"("12")", 12, false},
         {R"(" 12 ")", 12, false},
         {R"("+5")", 5, false},
         {"12.0", 12, false},
         {R"("1e3")", 1000, false},
         {"-2147483648", std::numeric_limits<int32_t>::min(), false},
         {"2147483647", std::numeric_limits<int32_t>::max(), false},
         {"2147483648", d, true},
         {"-2147483649", d, true},
         {"12.5", d, true},
         {R"("12abc")", d, true},
         {R"("")", d, true},
         {R"("NaN")", d, true},
         {"true", d, true},
         {"[1,2]", d, true}},
        [&](int32_t def) { return service.GetInt("k", def); }, d);
}

TEST_F(RemoteConfig, GetLong) {
    constexpr int64_t d = -7;
    // 5000000000 is too large for 32 bits and must survive whole. 9223372036854775808 is one past
    // the signed maximum and is refused both as a number and as text.
    CheckTable<int64_t>(
        *this,
        {{"5000000000", 5000000000LL, false},
         {R"("5000000000")", 5000000000LL, false},
         {"9223372036854775807", std::numeric_limits<int64_t>::max(), false},
         {R"("-9223372036854775808")", std::numeric_limits<int64_t>::min(), false},
         {"9223372036854775808", d, true},
         {"1e19", d, true},
         {R"("9223372036854775808")", d, true},
         {"0.5", d, true},
         {R"("ten")", d, true}},
        [&](int64_t def) { return service.GetLong("k", def); }, d);
}

TEST_F(RemoteConfig, GetFloat) {
    constexpr float d = 0.5f;
    // 1e38 fits in a float but 1e39 is above its maximum of about 3.4e38, so it gives the default
    // and not infinity. Spelled-out NaN and infinity are refused too, as is a decimal comma.
    CheckTable<float>(
        *this,
        {{"1.5", 1.5f, false},
         {R"("2.25")", 2.25f, false},
         {"3", 3.f, false},
         {"-0.125", -0.125f, false},
         {"1e38", 1e38f, false},
         {"1e39", d, true},
         {R"("NaN")", d, true},
         {R"("nan")", d, true},
         {R"("inf")", d, true},
         {R"("-Infinity")", d, true},
         {R"("1,5")", d, true},
         {"false", d, true}},
        [&](float def) { return service.GetFloat("k", def); }, d);
}

TEST_F(RemoteConfig, GetDouble) {
    constexpr double d = 0.25;
    // "1e39", refused as a float, is fine here. The largest unsigned 64-bit integer has no exact
    // double, so the expected literal rounds in the same way as the stored value.
    CheckTable<double>(
        *this,
        {{"1e300", 1e300, false},
         {R"("1e39")", 1e39, false},
         {"18446744073709551615", 18446744073709551615.0, false},
         {R"("nan")", d, true},
         {R"("1.5.2")", d, true},
         {"[0.5]", d, true}},
        [&](double def) { return service.GetDouble("k", def); }, d);
}

TEST_F(RemoteConfig, GetBool) {
    // Both defaults are tried because a bool has just two values: with one default alone, a
    // wrongly returned default could equal the expected result.
    for (const bool d : {false, true}) {
        CheckTable<bool>(
            *this,
            {{"true", true, false},
             {"false", false, false},
             {R"("true")", true, false},
             {R"("TRUE")", true, false},
             {R"(" false ")", false, false},
             {"1", true, false},
             {"0", false, false},
             {"1.0", true, false},
             {R"("1")", true, false},
             {R"("0")", false, false},
             {"2", d, true},
             {R"("yes")", d, true},
             {"[true]", d, true}},
            [&](bool def) { return service.GetBool("k", def); }, d);
    }
}

TEST_F(RemoteConfig, GetStringAndRawText) {
    // Scalars come back as their JSON text, and arrays are joined with underscores, so [2,4,8]
    // reads the same as the string "2_4_8". An empty array gives an empty string, which counts as
    // a fit and not as the default.
    CheckTable<std::string>(
        *this,
        {{R"("abc")", "abc", false},
         {R"("2_4_8")", "2_4_8", false},
         {R"("")", "", false},
         {"12", "12", false},
         {"-3", "-3", false},
         {"1.5", "1.5", false},
         {"0.1", "0.1", false},
         {"true", "true", false},
         {"[2,4,8]", "2_4_8", false},
         {R"([1.5,true,"x"])", "1.5_true_x", false},
         {"[]", "", false}},
        [&](const std::string& def) {
            // For a key that is present, the raw text and the string getter must agree; the absent
            // case is covered in the next test.
            EXPECT_EQ(service.GetRawText("k"), service.GetString("k", def));
            return service.GetString("k", def);
        },
        std::string("default"));
}

// A missing key is a normal state, so each getter returns its default without a warning, unlike a
// value that is present but does not fit.
TEST_F(RemoteConfig, AbsentKeysGiveTheDefaultQuietly) {
    LogLines log;
    ASSERT_TRUE(service.LoadFromJson(json::parse(R"({"Other": 1})"), "test"));
    EXPECT_FALSE(service.Has("Missing"));
    EXPECT_TRUE(service.Has("Other"));
    EXPECT_FALSE(service.Has("other"));  // keys are exact
    EXPECT_EQ(service.GetString("Missing", "d"), "d");
    EXPECT_EQ(service.GetBool("Missing", true), true);
    EXPECT_EQ(service.GetInt("Missing", 3), 3);
    EXPECT_EQ(service.GetLong("Missing", 4), 4);
    EXPECT_EQ(service.GetFloat("Missing", 5.f), 5.f);
    EXPECT_EQ(service.GetDouble("Missing", 6.0), 6.0);
    EXPECT_FALSE(service.GetRawText("Missing"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

// "many" is neither an int nor a float. The six calls below log two warnings, one for each type,
// so a getter called every frame does not flood the log.
TEST_F(RemoteConfig, AMisfitIsLoggedOncePerKeyAndType) {
    LoadValue(R"("many")");
    LogLines log;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(service.GetInt("k", 1), 1);
        EXPECT_EQ(service.GetFloat("k", 2.f), 2.f);
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
}

TEST_F(RemoteConfig, UnusableEntriesAreDroppedAndTheRestKept) {
    LogLines log;
    // Of the seven entries five are dropped: null, an object, a nested array, an array of objects,
    // and an array whose text contains the underscore. Joined, ["a_b","c"] would read "a_b_c" and
    // could not be told from three items.
    ASSERT_TRUE(service.LoadFromJson(json::parse(R"({"Null":null, "Object":{"a":1}, "Nested":[[1]],
        "WithSeparator":["a_b","c"], "ArrayOfObjects":[{}], "Good":[1,2], "Also":7})"),
                                     "test"));
    // An unusable entry does not fail the load; the two good ones remain readable.
    EXPECT_EQ(service.Size(), 2u);
    EXPECT_EQ(service.GetString("Good", ""), "1_2");
    EXPECT_EQ(service.GetInt("Also", 0), 7);
    EXPECT_FALSE(service.Has("Null"));
    EXPECT_EQ(log.Count(LogLevel::Warning, "dropped"), 5u);
}

TEST_F(RemoteConfig, LoadsAFile) {
    LogLines log;
    ASSERT_TRUE(
        service.Load(Write("remote.json", R"({"LevelSkipCountAtRepeat": 3, "PreEndingRoadDepth": "2_4_8",
                                                      "EnableRateUsPopup": false, "ShootVolume": 0.75})")));
    EXPECT_EQ(service.GetInt("LevelSkipCountAtRepeat", 0), 3);
    EXPECT_EQ(service.GetString("PreEndingRoadDepth", ""), "2_4_8");
    EXPECT_FALSE(service.GetBool("EnableRateUsPopup", true));
    EXPECT_FLOAT_EQ(service.GetFloat("ShootVolume", 1.f), 0.75f);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(RemoteConfig, MissingFileLeavesDefaultsWithAnInfoLine) {
    // A good file is loaded first so that the check of "A" below proves the failed load removed
    // the old value of 1.
    ASSERT_TRUE(service.Load(Write("first.json", R"({"A": 1})")));
    LogLines log;
    EXPECT_FALSE(service.Load((dir_ / "absent.json").string()));
    EXPECT_EQ(service.GetInt("A", 9), 9);
    // An absent file is reported as information and not as an error, though Load still returns
    // false.
    EXPECT_EQ(log.Count(LogLevel::Info, "no file"), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_FALSE(service.Load(""));
}

// Nothing is salvaged from a bad file: even where a valid "A" comes before the damage, it must not
// be readable afterwards.
TEST_F(RemoteConfig, MalformedFileIsIgnoredAsAWhole) {
    using namespace std::string_view_literals;
    // The texts are string views with a length because one row has a NUL in the middle. As a plain
    // C string it would end there and look like a valid object.
    const std::pair<const char*, std::string_view> files[] = {
        {"truncated.json", R"({"A": 1, "B": )"},
        {"array.json", R"([{"A": 1}])"},
        {"number.json", "42"},
        {"text.json", R"("A")"},
        {"empty.json", ""},
        {"trailing.json", R"({"A": 1} x)"},
        {"secondobject.json", R"({"A": 1}{"B": 2})"},
        {"trailingnul.json", "{\"A\": 1}\0{\"B\": 2}"sv},
        {"badutf8.json", "{\"A\": \"\xff\"}"},
    };
    for (const auto& [name, text] : files) {
        // Loading 5 under "A" before each row makes leftovers visible: the getter must then return
        // its default 9, neither 5 from this file nor 1 from the bad one.
        ASSERT_TRUE(service.Load(Write("good.json", R"({"A": 5})")));
        LogLines log;
        EXPECT_FALSE(service.Load(Write(name, std::string(text)))) << name;
        EXPECT_EQ(log.Count(LogLevel::Error), 1u) << name;
        EXPECT_EQ(service.Size(), 0u) << name;
        EXPECT_EQ(service.GetInt("A", 9), 9) << name;
    }
}

}  // namespace
}  // namespace engine
