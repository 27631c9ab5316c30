/*
 * Checks the gun's three stats without a scene: how a percent becomes a value, how changes are
 * forwarded and how the shot interval follows from Rate. Listeners subscribe to the stats object
 * or to a single stat, and the tests then change percents and look at what was called.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/player/ProjectileThrowerStats.h"

namespace {

// Power 1..2, Rate 1..2, Range 1..2 over percents 0..1000, as a freshly made configuration has them.
ProjectileThrowerStats DefaultStats(float power = 0.f, float rate = 0.f, float range = 0.f) {
    // Each stat takes its percent, minimum and maximum; the last two numbers are the percent
    // window that all three share.
    return {power, 1.f, 2.f, rate, 1.f, 2.f, range, 1.f, 2.f, 0.f, 1000.f};
}

TEST(ProjectileThrowerStats, BuildsEachStatFromItsOwnFactorAndWindow) {
    // Power is at 100 of 1000, a tenth of the way from 1 to 6, which is 1.5. Rate is halfway from
    // 2 to 4, and Range is at its top.
    ProjectileThrowerStats stats(100.f, 1.f, 6.f, 500.f, 2.f, 4.f, 1000.f, 3.f, 5.f, 0.f, 1000.f);
    EXPECT_FLOAT_EQ(stats.Power().FinalValue(), 1.5f);
    EXPECT_FLOAT_EQ(stats.Rate().FinalValue(), 3.f);
    EXPECT_FLOAT_EQ(stats.Range().FinalValue(), 5.f);
    EXPECT_FLOAT_EQ(stats.ShotPerSecond(), 1.f / 3.f) << "seconds between shots";
}

TEST(ProjectileThrowerStats, ForwardsEveryStatChangeAfterUpdatingTheInterval) {
    ProjectileThrowerStats stats = DefaultStats();
    std::vector<std::string> seen;
    const auto onStatChanged = stats.OnStatChanged.Subscribe([&](const GameplayElementStat& stat) {
        // The listener gets only a reference, so the stat is told by its address.
        const char* name = &stat == &stats.Power() ? "Power" : &stat == &stats.Rate() ? "Rate" : "Range";
        seen.push_back(name);
        if (&stat == &stats.Rate()) {
            // Checked inside the callback, because only there does it show that the interval was
            // updated before listeners were told.
            EXPECT_FLOAT_EQ(stats.ShotPerSecond(), 1.f / stat.FinalValue());
        }
    });
    stats.Power().SetMathGatePercent(100.f);
    stats.Rate().SetUpgradePercent(1000.f);
    stats.Range().SetMiniGameRewardPercent(5.f);
    stats.Range().SetMiniGameRewardPercent(5.f);  // unchanged, still forwarded
    EXPECT_EQ(seen, (std::vector<std::string>{"Power", "Rate", "Range", "Range"}));
    // Rate at 1000 percent reaches its maximum of 2, so the interval is 1 / 2.
    EXPECT_FLOAT_EQ(stats.ShotPerSecond(), 0.5f);
}

TEST(ProjectileThrowerStats, ResetEventsStopsForwardingAndClearsListeners) {
    ProjectileThrowerStats stats = DefaultStats();
    int forwarded = 0, direct = 0;
    const auto onStatChanged =
        stats.OnStatChanged.Subscribe([&](const GameplayElementStat&) { ++forwarded; });
    const auto onValueChanged =
        stats.Power().OnValueChanged.Subscribe([&](const GameplayElementStat&) { ++direct; });
    // Covers both ways to listen: through the stats object and directly on Power.
    stats.ResetEvents();
    stats.Power().SetMathGatePercent(10.f);
    stats.Rate().SetMathGatePercent(10.f);
    EXPECT_EQ(forwarded, 0);
    EXPECT_EQ(direct, 0);
}

TEST(ProjectileThrowerStats, ZeroRateGivesAnEndlessInterval) {
    // Rate has minimum 0 and percent 0, so its value is 0 and 1 / 0 in floating point gives
    // infinity.
    ProjectileThrowerStats stats(0.f, 1.f, 2.f, 0.f, 0.f, 2.f, 0.f, 1.f, 2.f, 0.f, 1000.f);
    EXPECT_TRUE(std::isinf(stats.ShotPerSecond()));
}

}  // namespace
