/*
 * Pins down the text and number helpers in GenericUtilities with tables of inputs and exact
 * expected results. Most cases sit on a border: where a suffix changes, where a half is rounded,
 * where an int would overflow or where a table runs out. Helpers that report bad input are checked
 * by the growth of the global log error count, so those tests compare it with a value taken
 * beforehand. The preference tests use an in-memory store installed by their fixture.
 */
#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/support/GenericUtilities.h"

namespace {

// Numbers below 1,000 are plain. Thousands and millions keep up to two decimals below 100 units
// and one from there on, without trailing zeros. The suffix is chosen before rounding, so 999,999
// becomes 1000k and not 1M. Negative numbers get no suffix, just digit grouping.
TEST(KiloFormatNumber, FormatsEachBandAndItsBorders) {
    const std::pair<int, const char*> cases[] = {
        {0, "0"},
        {999, "999"},
        {1'000, "1k"},
        {1'500, "1.5k"},
        {12'340, "12.34k"},
        {99'999, "100k"},
        {100'000, "100k"},
        {123'400, "123.4k"},
        {999'999, "1000k"},
        {1'000'000, "1M"},
        {2'500'000, "2.5M"},
        {99'999'999, "100M"},
        {100'000'000, "100M"},
        {123'456'789, "123.5M"},
        {INT_MAX, "2147.5M"},
        {-1, "-1"},
        {-999, "-999"},
        {-2'500, "-2,500"},
        {-1'000'000, "-1,000,000"},
        {INT_MIN, "-2,147,483,648"},
    };
    for (auto [number, expected] : cases)
        EXPECT_EQ(GenericUtilities::KiloFormatNumber(number), expected) << number;
}

// 1.005 has no exact binary form and its nearest double lies slightly below, so rounding a plain
// quotient could give 1k. The expected 1.01k requires the half to be decided exactly.
TEST(KiloFormatNumber, HalvesRoundAwayFromZeroExactly) {
    const std::pair<int, const char*> cases[] = {
        {1'005, "1.01k"},     {1'004, "1k"},        {100'050, "100.1k"},     {100'049, "100k"},
        {1'235'000, "1.24M"}, {1'234'999, "1.23M"}, {100'250'000, "100.3M"}, {100'249'999, "100.2M"},
    };
    for (auto [number, expected] : cases)
        EXPECT_EQ(GenericUtilities::KiloFormatNumber(number), expected) << number;
}

// The results match rounding to one decimal and dropping a zero decimal: 2.97 becomes 3.0 and then
// 3. A value that rounds to zero loses its minus sign, and large values are written without an
// exponent.
TEST(GetSingleDigitSafeFormatString, IntegerWhenCloseElseOneDecimal) {
    const std::pair<float, const char*> cases[] = {
        {2.97f, "3"},   {2.5f, "2.5"}, {1.26f, "1.3"},         {0.04f, "0"},     {0.06f, "0.1"},
        {7.f, "7"},     {3.5f, "3.5"}, {0.25f, "0.3"},         {-0.25f, "-0.3"}, {-1.26f, "-1.3"},
        {-2.04f, "-2"}, {-0.04f, "0"}, {1e10f, "10000000000"},
    };
    for (auto [value, expected] : cases)
        EXPECT_EQ(GenericUtilities::GetSingleDigitSafeFormatString(value), expected) << value;
}

// Unlike the single digit format, trailing zeros stay. As a float, 1.005 is stored just below the
// half yet must give 1.01, so rounding follows the short decimal form and not the stored bits.
// Carries may widen the number, as 9.96 does on becoming 10.0.
TEST(FormatFixed, KeepsExactlyTheDecimalsAskedWithHalvesAwayFromZero) {
    struct Case {
        float value;
        int decimals;
        const char* expected;
    };
    const Case cases[] = {
        {0.25f, 1, "0.3"},
        {1.45f, 1, "1.5"},
        {2.f, 1, "2.0"},
        {9.96f, 1, "10.0"},
        {-9.96f, 1, "-10.0"},
        {-0.04f, 1, "0.0"},
        {0.f, 2, "0.00"},
        {123.456f, 0, "123"},
        {0.5f, 0, "1"},
        {1.005f, 2, "1.01"},
        {18.f, 1, "18.0"},
        {1e-30f, 1, "0.0"},
        {std::numeric_limits<float>::quiet_NaN(), 1, "NaN"},
        {std::numeric_limits<float>::infinity(), 1, "Infinity"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GenericUtilities::FormatFixed(c.value, c.decimals), c.expected)
            << c.value << " to " << c.decimals;
}

struct IntTableCase {
    std::vector<int> table;
    int index;
    int expected;
};

// Past the end, the last difference is repeated. For {10, 25, 45} it is 20, so index 4 gives 45 +
// 2 * 20 = 85; a single entry has no difference and stays constant. The sums need more than 32
// bits: for {INT_MIN, INT_MAX} the difference alone is 4,294,967,295. For {100, 200} the last case
// is 200 + 21,474,834 * 100 = 2,147,483,600, which must not be clamped.
TEST(GetContinousData, IntTablesContinueByTheirLastStep) {
    const IntTableCase cases[] = {
        {{10, 25, 45}, 0, 10},
        {{10, 25, 45}, 2, 45},
        {{10, 25, 45}, 3, 65},
        {{10, 25, 45}, 4, 85},
        {{3, 5}, 2, 7},
        {{7}, 0, 7},
        {{7}, 1, 7},
        {{7}, 1000, 7},
        {{10, 4}, 3, -8},
        {{10, 25, 45}, -3, 10},            // a negative stored level reads the first entry
        {{0, INT_MAX}, INT_MAX, INT_MAX},  // saturates instead of wrapping
        {{0, -2'000'000'000}, 5, INT_MIN},
        {{INT_MIN, INT_MAX}, INT_MAX, INT_MAX},
        {{100, 200}, 21'474'835, INT_MAX - 47},  // last value still inside the range
    };
    for (const IntTableCase& c : cases)
        EXPECT_EQ(GenericUtilities::GetContinousData(std::span<const int>(c.table), c.index), c.expected)
            << "index " << c.index;
}

TEST(GetContinousData, FloatTablesContinueByTheirLastStep) {
    const std::vector<float> table{10.f, 25.f, 45.f};
    const std::pair<int, float> cases[] = {{0, 10.f}, {2, 45.f}, {3, 65.f}, {4, 85.f}, {-3, 10.f}};
    for (auto [index, expected] : cases)
        EXPECT_FLOAT_EQ(GenericUtilities::GetContinousData(std::span<const float>(table), index), expected)
            << index;
    const std::vector<float> single{1.5f};
    EXPECT_FLOAT_EQ(GenericUtilities::GetContinousData(std::span<const float>(single), 9), 1.5f);
    const std::vector<float> fractional{0.5f, 0.75f};
    // The step is 0.25, so index 3 gives 0.75 + 2 * 0.25.
    EXPECT_FLOAT_EQ(GenericUtilities::GetContinousData(std::span<const float>(fractional), 3), 1.25f);
}

// Both overloads return zero and log one error per call, whatever the index, including a negative
// one.
TEST(GetContinousData, EmptyNumberTableGivesZeroAndIsReported) {
    const uint64_t errors = engine::Log::ErrorCount();
    EXPECT_EQ(GenericUtilities::GetContinousData(std::span<const int>(), 3), 0);
    EXPECT_EQ(GenericUtilities::GetContinousData(std::span<const float>(), -1), 0.f);
    EXPECT_EQ(engine::Log::ErrorCount(), errors + 2);
}

// Text cannot be extrapolated, so the index wraps around: 4 modulo 3 is 1, giving b. A negative
// index reads the first entry and does not wrap back to the last.
TEST(GetContinousData, TextTablesCycle) {
    const std::vector<std::string> table{"a", "b", "c"};
    const std::pair<int, const char*> cases[] = {{0, "a"}, {2, "c"}, {4, "b"}, {6, "a"}, {-1, "a"}};
    for (auto [index, expected] : cases)
        EXPECT_EQ(GenericUtilities::GetContinousData(std::span<const std::string>(table), index), expected)
            << index;
    EXPECT_EQ(GenericUtilities::GetContinousData(std::span<const std::string>(), 2), "");
}

class PreferenceBooleans : public ::testing::Test {
protected:
    // A new store per test keeps keys from leaking between tests.
    void SetUp() override { engine::Prefs::Install(engine::PreferencesStore::InMemory()); }
};

TEST_F(PreferenceBooleans, AreStoredAsOneAndZero) {
    EXPECT_FALSE(GenericUtilities::GetBool("IsSoundEnabled")) << "an absent key reads false";
    GenericUtilities::SetBool("IsSoundEnabled", true);
    // The fallback of -1 tells a missing key apart from a stored 0, which GetBool would report
    // alike.
    EXPECT_EQ(engine::Prefs::GetInt("IsSoundEnabled", -1), 1);
    EXPECT_TRUE(GenericUtilities::GetBool("IsSoundEnabled"));
    GenericUtilities::SetBool("IsSoundEnabled", false);
    EXPECT_EQ(engine::Prefs::GetInt("IsSoundEnabled", -1), 0);
    EXPECT_FALSE(GenericUtilities::GetBool("IsSoundEnabled"));
    engine::Prefs::SetInt("IsSoundEnabled", 2);
    EXPECT_FALSE(GenericUtilities::GetBool("IsSoundEnabled")) << "only 1 is true";
}

TEST(StringTests, WhiteSpace) {
    EXPECT_TRUE(GenericUtilities::IsNullOrEmpty(""));
    // A default string_view has a null data pointer, unlike the empty literal above.
    EXPECT_TRUE(GenericUtilities::IsNullOrEmpty(std::string_view()));
    EXPECT_FALSE(GenericUtilities::IsNullOrEmpty(" "));
    EXPECT_TRUE(GenericUtilities::IsNullOrWhiteSpace(""));
    EXPECT_TRUE(GenericUtilities::IsNullOrWhiteSpace(" \t\r\n"));
    EXPECT_FALSE(GenericUtilities::IsNullOrWhiteSpace(" x "));
    // Whitespace inside the text is removed as well, not just at the ends.
    EXPECT_EQ(GenericUtilities::RemoveWhiteSpace(" 10_ 20\t_30\n"), "10_20_30");
}

// The tolerance falls between 0.03 and 0.04 per channel: 0.97 still counts as white and 0.96 does
// not. Alpha is 0 in one accepted colour and 1 in the other.
TEST(ColorTests, ApproximatelyWhiteAndBlackIgnoreAlpha) {
    EXPECT_TRUE(GenericUtilities::IsApproximatelyWhite({0.97f, 1.f, 0.99f, 0.f}));
    EXPECT_FALSE(GenericUtilities::IsApproximatelyWhite({0.96f, 1.f, 1.f, 1.f}));
    EXPECT_TRUE(GenericUtilities::IsApproximatelyBlack({0.03f, 0.f, 0.01f, 1.f}));
    EXPECT_FALSE(GenericUtilities::IsApproximatelyBlack({0.f, 0.04f, 0.f, 0.f}));
}

// Rounds towards negative infinity, so -0.5 gives -1 where a cast would give 0. Values outside the
// int range are clamped, because converting them directly is undefined in C++.
TEST(FloorToInt, FloorsAndSaturates) {
    const std::pair<double, int> cases[] = {{1.99, 1},      {-0.5, -1},      {-3.0, -3},
                                            {3e9, INT_MAX}, {-3e9, INT_MIN}, {2147483647.5, INT_MAX}};
    for (auto [value, expected] : cases) EXPECT_EQ(GenericUtilities::FloorToInt(value), expected) << value;
    const uint64_t errors = engine::Log::ErrorCount();
    // NaN has no floor or nearest bound, so it gives 0 and is logged.
    EXPECT_EQ(GenericUtilities::FloorToInt(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(engine::Log::ErrorCount(), errors + 1);
}

}  // namespace
