/*
 * Checks a stat whose value comes from four percent parts: base, upgrade, math gate and mini game
 * reward. The parts are summed, clamped to a percent window, normalized to the range 0 to 1 and
 * mapped onto a value window. The tests set parts through the setters and read the result at
 * different points of that path, while some also count OnValueChanged raises or the growth of the
 * engine's error counter.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/core/Log.h"
#include "game/player/GameplayElementStat.h"

namespace {

// The default gun window: percents 0 to 1000 mapped onto values 1 to 2.
GameplayElementStat DefaultStat(float basePercent = 0.f) {
    // The order is base percent, low value, high value, lowest percent, highest percent. A base of
    // 100 gives 100 / 1000 = 0.1 of the window, so the value is 1.1.
    return {basePercent, 1.f, 2.f, 0.f, 1000.f};
}

struct PartsCase {
    float base, upgrade, mathGate, miniGame;
    float finalPercent, normalized, value;
    int floored;
};
// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// PartsCase; without it a failing case is printed as raw bytes.
void PrintTo(const PartsCase& c, std::ostream* os) {
    *os << "parts " << c.base << " + " << c.upgrade << " + " << c.mathGate << " + " << c.miniGame;
}

class GameplayElementStatParts : public ::testing::TestWithParam<PartsCase> {};

TEST_P(GameplayElementStatParts, SumsClampsAndMaps) {
    const PartsCase& c = GetParam();
    GameplayElementStat stat = DefaultStat(c.base);
    stat.SetUpgradePercent(c.upgrade);
    stat.SetMathGatePercent(c.mathGate);
    stat.SetMiniGameRewardPercent(c.miniGame);
    EXPECT_FLOAT_EQ(stat.FinalPercent(), c.finalPercent);
    EXPECT_FLOAT_EQ(stat.FinalPercentNormalized(), c.normalized);
    EXPECT_FLOAT_EQ(stat.FinalValue(), c.value);
    EXPECT_EQ(stat.FinalValueFloored(), c.floored);
}

// The second row sums 100 + 50 + 300 + 50 = 500, half of the window, so the value is 1.5 and
// floors to 1. The floored value becomes 2 just where the percent reaches the top.
INSTANTIATE_TEST_SUITE_P(Cases, GameplayElementStatParts,
                         ::testing::Values(PartsCase{100, 50, 0, 0, 150, 0.15f, 1.15f, 1},
                                           PartsCase{100, 50, 300, 50, 500, 0.5f, 1.5f, 1},
                                           PartsCase{0, 0, -40, 0, 0, 0, 1, 1},         // below the window
                                           PartsCase{900, 100, 200, 0, 1000, 1, 2, 2},  // above the window
                                           PartsCase{1000, 0, 0, 0, 1000, 1, 2, 2}));

TEST(GameplayElementStat, ConstructorComputesWithoutRaising) {
    GameplayElementStat stat(250.f, 1.f, 3.f, 0.f, 1000.f);
    EXPECT_FLOAT_EQ(stat.FinalValue(), 1.5f);
    EXPECT_FLOAT_EQ(stat.UpgradePercent(), 0.f);
    EXPECT_FLOAT_EQ(stat.MathGatePercent(), 0.f);
    EXPECT_FLOAT_EQ(stat.MiniGameRewardPercent(), 0.f);
}

TEST(GameplayElementStat, ClampedStatSitsExactlyOnItsBounds) {
    GameplayElementStat stat(0.f, 0.1f, 0.7f, 0.f, 1000.f);
    stat.SetMathGatePercent(-5000.f);
    // The comparison is exact because low + (high - low) * 1 can miss the high bound by a rounding
    // step in float; a clamped stat has to return the bound itself.
    EXPECT_EQ(stat.FinalValue(), 0.1f);
    stat.SetMathGatePercent(5000.f);
    EXPECT_EQ(stat.FinalValue(), 0.7f);
}

TEST(GameplayElementStat, InvertedValueWindowMapsDownward) {
    // A quarter of the window moves the value a quarter of the way from 10 to 2: 10 - 8 * 0.25 =
    // 8.
    GameplayElementStat stat(250.f, 10.f, 2.f, 0.f, 1000.f);
    EXPECT_FLOAT_EQ(stat.FinalValue(), 8.f);
}

TEST(GameplayElementStat, PartsAreReplacedNotAccumulated) {
    GameplayElementStat stat = DefaultStat(100.f);
    stat.SetMathGatePercent(200.f);
    stat.SetMathGatePercent(50.f);
    EXPECT_FLOAT_EQ(stat.MathGatePercent(), 50.f);
    EXPECT_FLOAT_EQ(stat.FinalPercent(), 150.f);
}

TEST(GameplayElementStat, EveryRecomputationRaisesEvenWithoutChange) {
    GameplayElementStat stat = DefaultStat(100.f);
    std::vector<float> raised;
    const auto onValueChanged = stat.OnValueChanged.Subscribe([&](const GameplayElementStat& s) {
        EXPECT_EQ(&s, &stat);
        raised.push_back(s.FinalValue());
    });
    stat.SetMathGatePercent(0.f);  // same as before
    stat.SetUpgradePercent(100.f);
    stat.SetBasePercent(100.f);
    stat.SetMiniGameRewardPercent(0.f);
    // The value stays 1.2 here, so the upgrade part of 100 survives the reset. The argument
    // decides whether the reset raises: false does, true does not.
    stat.ResetModifiers(false);
    stat.ResetModifiers(true);  // silent
    EXPECT_EQ(raised, (std::vector<float>{1.1f, 1.2f, 1.2f, 1.2f, 1.2f}));
}

TEST(GameplayElementStat, ResetEventsRemovesSubscribers) {
    GameplayElementStat stat = DefaultStat();
    int calls = 0;
    const auto onValueChanged = stat.OnValueChanged.Subscribe([&](const GameplayElementStat&) { ++calls; });
    stat.ResetEvents();
    stat.SetUpgradePercent(10.f);
    EXPECT_EQ(calls, 0);
}

TEST(GameplayElementStat, EmptyOrInvertedPercentWindowGivesTheLowValue) {
    for (auto [minPercent, maxPercent] : {std::pair{100.f, 100.f}, std::pair{500.f, 100.f}}) {
        // The counter is shared by the whole process, so tests compare its growth and not its
        // absolute value.
        const uint64_t errors = engine::Log::ErrorCount();
        GameplayElementStat stat(300.f, 4.f, 9.f, minPercent, maxPercent);
        EXPECT_EQ(engine::Log::ErrorCount(), errors + 1) << "a window that cannot map must be reported";
        EXPECT_EQ(stat.FinalValue(), 4.f);
        EXPECT_EQ(stat.FinalPercentNormalized(), 0.f);
        EXPECT_EQ(stat.FinalPercent(), minPercent);
        // Even a huge part added later must not move the value, since no percent can be mapped in
        // such a window.
        stat.SetMathGatePercent(1e6f);
        EXPECT_EQ(stat.FinalValue(), 4.f);
    }
}

TEST(GameplayElementStat, NonFinitePartIsRefused) {
    GameplayElementStat stat = DefaultStat(100.f);
    int calls = 0;
    const auto onValueChanged = stat.OnValueChanged.Subscribe([&](const GameplayElementStat&) { ++calls; });
    const uint64_t errors = engine::Log::ErrorCount();
    // A NaN that entered the sum would spread to the final value. Each refused call logs one
    // error, raises nothing and keeps the old part, so the value stays at 1.1.
    stat.SetMathGatePercent(std::numeric_limits<float>::quiet_NaN());
    stat.SetUpgradePercent(std::numeric_limits<float>::infinity());
    EXPECT_EQ(engine::Log::ErrorCount(), errors + 2);
    EXPECT_EQ(calls, 0);
    EXPECT_FLOAT_EQ(stat.FinalValue(), 1.1f);
}

TEST(GameplayElementStat, FinalValueFlooredFloorsNegativeValues) {
    const std::pair<float, int> cases[] = {{1.99f, 1}, {-0.5f, -1}, {2.f, 2}};
    for (auto [value, expected] : cases) {
        // With base 0 the stat sits on its low bound, which is the value under test; the high
        // bound just keeps the window open. For -0.5 an integer cast would give 0, while the floor
        // is -1.
        GameplayElementStat stat(0.f, value, value + 1.f, 0.f, 1000.f);
        EXPECT_EQ(stat.FinalValueFloored(), expected) << value;
    }
}

}  // namespace
