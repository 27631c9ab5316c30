/*
 * Exercises ENGINE_CHECK through two small functions, one whose fallback returns and one whose
 * fallback continues a loop. Depending on the build, a broken check either aborts or logs an error
 * and runs the fallback, and ChecksAbort tells the tests which to expect.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Assert.h"
#include "support/ExpectCheckFails.h"
#include "support/LogLines.h"

namespace engine {
namespace {

int Halve(int even) {
    ENGINE_CHECK(even % 2 == 0, return -1);
    return even / 2;
}

// The fallback `continue` must reach this loop, not one hidden inside the macro.
std::vector<int> HalveAll(const std::vector<int>& values) {
    std::vector<int> halves;
    for (const int v : values) {
        ENGINE_CHECK(v % 2 == 0, continue);
        halves.push_back(v / 2);
    }
    return halves;
}

TEST(AssertTest, AHoldingCheckRunsNoFallbackAndLogsNothing) {
    support::LogLines log;
    EXPECT_EQ(Halve(8), 4);
    EXPECT_EQ(HalveAll({2, 4}), (std::vector<int>{1, 2}));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST(AssertTest, ABrokenCheckStopsDebugBuildsAndLogsThenFallsBackInRelease) {
    int result = 0;
    EXPECT_CHECK_FAILS(result = Halve(3), "even % 2 == 0");
    std::vector<int> halves;
    EXPECT_CHECK_FAILS(halves = HalveAll({2, 3, 6}), "v % 2 == 0");
    // Where checks abort there are no results to compare. Otherwise 3 yields -1, and the list 2,
    // 3, 6 loses its middle value and yields 1 and 3.
    if (ChecksAbort) return;
    EXPECT_EQ(result, -1) << "the fallback returns";
    EXPECT_EQ(halves, (std::vector<int>{1, 3})) << "the loop goes on past the bad value";
}

TEST(AssertTest, TheReportNamesTheFileAndLine) {
    if (ChecksAbort) GTEST_SKIP() << "checks abort in this build";
    support::LogLines log;
    Halve(1);
    EXPECT_EQ(log.Count(LogLevel::Error, "AssertTest.cpp:"), 1u) << log.Text(LogLevel::Error);
}

}  // namespace
}  // namespace engine
