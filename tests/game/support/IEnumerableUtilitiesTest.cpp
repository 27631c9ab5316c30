/*
 * Checks the container helpers in IEnumerableUtilities on small inputs whose answers can be worked
 * out by hand. They cover emptiness, splitting by a predicate, and the statistics median, mode and
 * standard deviation. Empty statistics are errors that get logged, while an empty partition is an
 * ordinary result.
 */
#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/support/IEnumerableUtilities.h"

namespace {

TEST(IEnumerableUtilities, IsNullOrEmpty) {
    const std::vector<int> empty, full{1};
    EXPECT_TRUE(IEnumerableUtilities::IsNullOrEmpty(empty));
    EXPECT_FALSE(IEnumerableUtilities::IsNullOrEmpty(full));
    // The pointer overload treats null like an empty container.
    EXPECT_TRUE(IEnumerableUtilities::IsNullOrEmpty(static_cast<const std::vector<int>*>(nullptr)));
    EXPECT_FALSE(IEnumerableUtilities::IsNullOrEmpty(&full));
}

// A list has no random access, so plain iteration must suffice. Six calls for six elements matter
// when the predicate has side effects.
TEST(IEnumerableUtilities, PartitionKeepsSourceOrderAndWalksOnce) {
    const std::list<int> source{5, 2, 8, 1, 4, 7};
    int calls = 0;
    const auto [even, odd] = IEnumerableUtilities::Partition(source, [&](int x) {
        ++calls;
        return x % 2 == 0;
    });
    EXPECT_EQ(even, (std::vector<int>{2, 8, 4}));
    EXPECT_EQ(odd, (std::vector<int>{5, 1, 7}));
    EXPECT_EQ(calls, 6);

    const auto [yes, no] = IEnumerableUtilities::Partition(std::vector<int>{}, [](int) { return true; });
    EXPECT_TRUE(yes.empty());
    EXPECT_TRUE(no.empty());
}

// Input need not be sorted. An even count averages the middle two: 1, 2, 3, 4 gives 2.5.
TEST(IEnumerableUtilities, Median) {
    const std::pair<std::vector<float>, double> cases[] = {
        {{3.f}, 3.0}, {{5.f, 1.f, 3.f}, 3.0}, {{4.f, 1.f, 3.f, 2.f}, 2.5}, {{-1.f, 1.f}, 0.0}};
    for (const auto& [values, expected] : cases)
        EXPECT_DOUBLE_EQ(IEnumerableUtilities::Median(values), expected);
}

// 3 and 1 both occur twice, so both are returned, 3 first because it appears first.
TEST(IEnumerableUtilities, ModeListsEveryMostFrequentValueInFirstOccurrenceOrder) {
    EXPECT_EQ(IEnumerableUtilities::Mode(std::vector<int>{3, 1, 3, 2, 1, 4}), (std::vector<int>{3, 1}));
    EXPECT_EQ(IEnumerableUtilities::Mode(std::vector<int>{7}), (std::vector<int>{7}));
    EXPECT_EQ(IEnumerableUtilities::Mode(std::vector<std::string>{"b", "a", "a"}),
              (std::vector<std::string>{"a"}));
}

TEST(IEnumerableUtilities, PopulationStandardDeviation) {
    // The mean is 5 and the squared deviations add up to 32. Dividing by all 8 values gives 4,
    // whose root is 2; dividing by 7 would give about 2.14.
    EXPECT_DOUBLE_EQ(IEnumerableUtilities::StandardDeviation(std::vector<int>{2, 4, 4, 4, 5, 5, 7, 9}), 2.0);
    EXPECT_DOUBLE_EQ(IEnumerableUtilities::StandardDeviation(std::vector<double>{3.5}), 0.0);
}

TEST(IEnumerableUtilities, EmptyStatisticsAreReportedAndAnswerNothing) {
    const std::vector<int> empty;
    const uint64_t errors = engine::Log::ErrorCount();
    EXPECT_EQ(IEnumerableUtilities::Median(empty), 0.0);
    EXPECT_EQ(IEnumerableUtilities::StandardDeviation(empty), 0.0);
    EXPECT_TRUE(IEnumerableUtilities::Mode(empty).empty());
    EXPECT_EQ(engine::Log::ErrorCount(), errors + 3);
}

}  // namespace
