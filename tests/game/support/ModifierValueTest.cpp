/*
 * Checks how ModifierValue derives a final value from a base value and an ordered list of add and
 * multiply modifiers, and when it announces a change. Adding a modifier or setting the base
 * recomputes at once, while edits made through a modifier's handle wait for Update or another
 * recomputation. Update also removes killed and expired modifiers. ChangeLog subscribes to the
 * change event, so tests can check both the values raised and the absence of a raise. Timed
 * modifiers follow the global engine clock, which their fixture resets around each test.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/support/ModifierValue.h"

namespace {

using TavikGames::Utilities::ModifierValue::ModifierValue;
using TavikGames::Utilities::ModifierValue::Operation;

// Records every OnValueChanged raise.
struct ChangeLog {
    // The callback captures this, so a log must stay where it was built. Tests create it after
    // their setup steps, which keeps earlier changes out of the record.
    explicit ChangeLog(ModifierValue& value) {
        subscriptions_.push_back(value.OnValueChanged.Subscribe([this](float v) { values.push_back(v); }));
    }
    std::vector<float> values;
    std::vector<engine::Subscription> subscriptions_;
};

struct OrderingCase {
    const char* name;
    std::vector<std::pair<Operation, float>> modifiers;
    float expected;
};
void PrintTo(const OrderingCase& c, std::ostream* os) {
    *os << c.name;
}

class ModifierValueOrdering : public ::testing::TestWithParam<OrderingCase> {};

// Modifiers are applied one after another to the running result, with no grouping by operation.
// The base value must come through unchanged.
TEST_P(ModifierValueOrdering, AppliesModifiersInOrderOfAddition) {
    const OrderingCase& c = GetParam();
    ModifierValue value(10.f);
    for (const auto& [operation, amount] : c.modifiers) value.AddModifier(operation, amount);
    EXPECT_FLOAT_EQ(value.FinalValue(), c.expected) << c.name;
    EXPECT_FLOAT_EQ(value.BaseValue(), 10.f);
}

// Order decides the result: (10 + 2) * 0.5 = 6, but 10 * 0.5 + 2 = 7. The interleaved case is ((10
// + 1) * 2 + 3) * 0.5 = 12.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, ModifierValueOrdering,
    ::testing::Values(
        OrderingCase{"none", {}, 10.f},
        OrderingCase{"add then multiply", {{Operation::Add, 2.f}, {Operation::Multiply, 0.5f}}, 6.f},
        OrderingCase{"multiply then add", {{Operation::Multiply, 0.5f}, {Operation::Add, 2.f}}, 7.f},
        OrderingCase{"interleaved",
                     {{Operation::Add, 1.f},
                      {Operation::Multiply, 2.f},
                      {Operation::Add, 3.f},
                      {Operation::Multiply, 0.5f}},
                     12.5f},
        OrderingCase{"negative addend", {{Operation::Add, -12.f}}, -2.f},
        OrderingCase{"unknown operation leaves the value", {{static_cast<Operation>(7), 3.f}}, 10.f}),
    [](const auto& info) {
        // GoogleTest accepts just letters, digits and underscores in parameter names, so spaces
        // are replaced. The cast is needed because isalnum is undefined for negative char values.
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// The default amount is 0 for an addition and 1 for a multiplication. Adding such a modifier
// leaves the result equal, so no event is raised.
TEST(ModifierValue, ModifierWithoutValueIsNeutral) {
    for (Operation operation : {Operation::Add, Operation::Multiply}) {
        ModifierValue value(10.f);
        ChangeLog log(value);
        auto modifier = value.AddModifier(operation);
        EXPECT_FLOAT_EQ(modifier->OperationValue(), operation == Operation::Add ? 0.f : 1.f);
        EXPECT_FLOAT_EQ(value.FinalValue(), 10.f);
        EXPECT_TRUE(log.values.empty());
    }
}

TEST(ModifierValue, ChangedOperationValueWaitsForTheNextUpdate) {
    ModifierValue value(10.f);
    auto modifier = value.AddModifier(Operation::Multiply);
    ChangeLog log(value);
    modifier->ChangeOperationValue(2.f);
    EXPECT_FLOAT_EQ(value.FinalValue(), 10.f) << "changing a modifier must not recompute its owner";
    EXPECT_TRUE(log.values.empty());
    value.Update();
    EXPECT_FLOAT_EQ(value.FinalValue(), 20.f);
    EXPECT_EQ(log.values, std::vector<float>{20.f});
}

TEST(ModifierValue, ResetOperationValueRestoresTheNeutralValue) {
    for (auto [operation, amount] : {std::pair{Operation::Multiply, 3.f}, std::pair{Operation::Add, 5.f}}) {
        ModifierValue value(10.f);
        auto modifier = value.AddModifier(operation, amount);
        // Makes sure the modifier had an effect; otherwise the reset would have nothing to undo
        // and the test would pass for no reason.
        ASSERT_NE(value.FinalValue(), 10.f);
        modifier->ResetOperationValue();
        EXPECT_FLOAT_EQ(modifier->OperationValue(), operation == Operation::Add ? 0.f : 1.f);
        value.Update();
        EXPECT_FLOAT_EQ(value.FinalValue(), 10.f);
    }
}

TEST(ModifierValue, KilledModifierStopsAtRecomputationAndLeavesAtUpdate) {
    ModifierValue value(10.f);
    auto kept = value.AddModifier(Operation::Add, 1.f);
    auto killed = value.AddModifier(Operation::Multiply, 2.f);
    // (10 + 1) * 2 = 22 with both modifiers in effect.
    ASSERT_FLOAT_EQ(value.FinalValue(), 22.f);
    ChangeLog log(value);

    killed->Kill();
    EXPECT_TRUE(log.values.empty()) << "killing raises nothing by itself";
    EXPECT_FLOAT_EQ(value.FinalValue(), 22.f);

    // Setting the base recomputes without the killed multiplier: 20 + 1 = 21.
    value.SetBaseValue(20.f);
    EXPECT_FLOAT_EQ(value.FinalValue(), 21.f) << "a dead modifier takes no part in a recomputation";
    EXPECT_EQ(value.ModifierCount(), 2u) << "it stays listed until the next Update";

    // Removing the dead entry does not alter the result, so the log still holds the single raise
    // from SetBaseValue.
    value.Update();
    EXPECT_EQ(value.ModifierCount(), 1u);
    EXPECT_FLOAT_EQ(value.FinalValue(), 21.f);
    EXPECT_EQ(log.values, std::vector<float>{21.f});

    killed->ChangeOperationValue(5.f);  // a handle outliving its place in the list stays usable
    value.Update();
    EXPECT_FLOAT_EQ(value.FinalValue(), 21.f);
    EXPECT_FALSE(kept->KillFlag());
}

// The value goes from (4 + 1) * 3 = 15 back to 4 with one raise, without waiting for Update. The
// handles are not flagged, so a caller cannot learn of the removal from KillFlag.
TEST(ModifierValue, KillAllModifiersDropsThemAtOnceWithoutFlaggingThem) {
    ModifierValue value(4.f);
    auto a = value.AddModifier(Operation::Add, 1.f);
    auto b = value.AddTimedModifier(Operation::Multiply, 3.f, 10.f);
    ChangeLog log(value);
    value.KillAllModifiers();
    EXPECT_EQ(value.ModifierCount(), 0u);
    EXPECT_FLOAT_EQ(value.FinalValue(), 4.f);
    EXPECT_EQ(log.values, std::vector<float>{4.f});
    EXPECT_FALSE(a->KillFlag());
    EXPECT_FALSE(b->KillFlag());
}

TEST(ModifierValue, ApproximatelyEqualResultRaisesNothing) {
    ModifierValue value(10.f);
    ChangeLog log(value);
    // This is the next float above 10, too close to count as a change. The base still takes it, so
    // the base and final values may differ slightly with no modifiers present.
    value.SetBaseValue(10.000001f);
    EXPECT_EQ(value.FinalValue(), 10.f) << "the final value keeps its old value";
    EXPECT_FLOAT_EQ(value.BaseValue(), 10.000001f);
    EXPECT_TRUE(log.values.empty());
    value.SetBaseValue(10.01f);
    EXPECT_EQ(log.values, std::vector<float>{10.01f});
}

TEST(ModifierValue, UpdateWithoutChangeRaisesNothing) {
    ModifierValue value(3.f);
    value.AddModifier(Operation::Multiply, 2.f);
    ChangeLog log(value);
    for (int i = 0; i < 3; ++i) value.Update();
    EXPECT_TRUE(log.values.empty());
}

// Floors negative values downwards and clamps to the int range, where a plain cast would be
// undefined.
TEST(ModifierValue, FinalValueAsIntFloors) {
    const std::pair<float, int> cases[] = {{1.99f, 1}, {-0.5f, -1},      {3.f, 3},         {-3.f, -3},
                                           {0.f, 0},   {1e20f, INT_MAX}, {-1e20f, INT_MIN}};
    for (auto [base, expected] : cases) EXPECT_EQ(ModifierValue(base).FinalValueAsInt(), expected) << base;
}

// Each refused input logs one error and leaves the earlier state in force, so the result stays 5 *
// 2 = 10 even after Update.
TEST(ModifierValue, NonFiniteInputsAreRefusedAndLogged) {
    ModifierValue value(5.f);
    auto modifier = value.AddModifier(Operation::Multiply, 2.f);
    const uint64_t errors = engine::Log::ErrorCount();
    modifier->ChangeOperationValue(std::numeric_limits<float>::quiet_NaN());
    value.SetBaseValue(std::numeric_limits<float>::infinity());
    value.AddModifier(Operation::Add, std::numeric_limits<float>::quiet_NaN());
    value.Update();
    EXPECT_FLOAT_EQ(value.FinalValue(), 10.f);
    EXPECT_EQ(engine::Log::ErrorCount(), errors + 3);
}

// Game time drives timed modifiers; the fixture starts each case at time 0 with scale 1.
class TimedModifierTest : public ::testing::Test {
protected:
    // The clock is global, so it is reset before a test and again afterwards to spare later tests.
    void SetUp() override { engine::Time::Reset(); }
    void TearDown() override { engine::Time::Reset(); }
    // Advances in steps of at most a quarter second, which binary floats hold exactly. 0.75 takes
    // three steps, and a further 0.25 lands on exactly 1. With a time scale of 0, the same calls
    // leave game time still.
    static void AdvanceGameTime(float seconds) {
        while (seconds > 0.f) {
            const float step = std::min(seconds, 0.25f);
            engine::Time::Advance(step);
            seconds -= step;
        }
    }
};

// The end time itself counts as expired: the modifier survives at 0.75 and is gone at 1. Expiry
// takes effect in Update, not when the clock moves.
TEST_F(TimedModifierTest, ExpiresOnceGameTimeReachesItsEnd) {
    ModifierValue value(10.f);
    value.AddTimedModifier(Operation::Add, 5.f, 1.f);
    ASSERT_FLOAT_EQ(value.FinalValue(), 15.f);
    ChangeLog log(value);

    AdvanceGameTime(0.75f);
    value.Update();
    EXPECT_FLOAT_EQ(value.FinalValue(), 15.f);
    EXPECT_EQ(value.ModifierCount(), 1u);

    AdvanceGameTime(0.25f);  // exactly at the end time
    value.Update();
    EXPECT_FLOAT_EQ(value.FinalValue(), 10.f);
    EXPECT_EQ(value.ModifierCount(), 0u);
    EXPECT_EQ(log.values, std::vector<float>{10.f});
}

// A duration that is not positive, or is NaN, must not produce a modifier that lasts forever. It
// still applies once on being added, giving 30 until Update removes it.
TEST_F(TimedModifierTest, ZeroOrNegativeDurationDiesAtTheNextUpdate) {
    for (float duration : {0.f, -2.f, std::numeric_limits<float>::quiet_NaN()}) {
        ModifierValue value(10.f);
        value.AddTimedModifier(Operation::Multiply, 3.f, duration);
        EXPECT_FLOAT_EQ(value.FinalValue(), 30.f) << "applied until the next Update, duration " << duration;
        value.Update();
        EXPECT_FLOAT_EQ(value.FinalValue(), 10.f) << "duration " << duration;
    }
}

TEST_F(TimedModifierTest, StopsAgeingWhileGameTimeIsPaused) {
    ModifierValue value(1.f);
    value.AddTimedModifier(Operation::Add, 1.f, 0.5f);
    engine::Time::SetTimeScale(0.f);
    // Five seconds is ten times the duration, so ageing by real time would have expired it.
    AdvanceGameTime(5.f);
    value.Update();
    EXPECT_FLOAT_EQ(value.FinalValue(), 2.f) << "real time passing must not expire it";
    engine::Time::SetTimeScale(1.f);
    AdvanceGameTime(0.5f);
    value.Update();
    EXPECT_FLOAT_EQ(value.FinalValue(), 1.f);
}

// At first (10 + 2) * 0.5 + 1 = 7. With the middle modifier gone the other two keep their places,
// giving 10 + 2 + 1 = 13.
TEST_F(TimedModifierTest, TimedAndStandardModifiersKeepTheirOrderWhenOneExpires) {
    ModifierValue value(10.f);
    value.AddModifier(Operation::Add, 2.f);
    value.AddTimedModifier(Operation::Multiply, 0.5f, 0.25f);
    value.AddModifier(Operation::Add, 1.f);
    ASSERT_FLOAT_EQ(value.FinalValue(), 7.f);
    AdvanceGameTime(0.25f);
    value.Update();
    EXPECT_FLOAT_EQ(value.FinalValue(), 13.f);
}

}  // namespace
