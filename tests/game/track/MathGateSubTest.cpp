/*
 * Checks a single gate lane: what it does to a passing value, how shots change its number and
 * sign, how a hidden lane is revealed and how limits cap it. Most tests set the configs, make a
 * lane with OneLane and then call ApplyOperation or IncreaseGateValue. The order matters, since a
 * lane is already capped and labelled by the time OneLane returns. Shown reads the label a player
 * would see, which is rounded while the stored number is not.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/core/ShaderPropertyID.h"
#include "game/track/TrackTestWorld.h"

namespace {

using tracktest::Lane;
using tracktest::TrackWorld;

class MathGateSubTest : public ::testing::Test {
protected:
    TrackWorld world;

    void SetUp() override {
        // Given in percent, so a power lane acts at 0.2 of its number.
        world.configs.MathGatePowerEffectMultiplier = 20.f;
        world.configs.EnableMathGateLimit = false;
    }
    // Adds a gate with just this lane to the world, which owns it; calling it again adds another
    // gate and leaves the earlier lane valid.
    MathGateSub& OneLane(const char* type, MathOperation operation, float number, bool hidden = false) {
        return *world.AddGate({Lane(type, operation, number, hidden)}).MathGateSubs().front();
    }
    static std::string Shown(const MathGateSub& lane) {
        const engine::WorldText* text = lane.GetActiveOperationText();
        return text ? text->Text() : "(no text)";
    }
};

// One operation with its input and result. For add and subtract the effect scales only the number:
// 10 + 5 * 0.2 = 11. For multiply and divide it scales the whole result: 10 * 2 * 0.2 = 4 and 10 /
// 2 * 0.2 = 1. That is why an effect of zero leaves 10 unchanged when adding but gives 0 when
// multiplying.
struct OperationCase {
    const char* name;
    const char* type;
    MathOperation operation;
    float number;
    float input;
    float expected;
};

class MathGateOperationTest : public MathGateSubTest, public ::testing::WithParamInterface<OperationCase> {};

TEST_P(MathGateOperationTest, AppliesItsOperationScaledByTheTypesEffect) {
    const OperationCase& c = GetParam();
    EXPECT_FLOAT_EQ(OneLane(c.type, c.operation, c.number).ApplyOperation(c.input), c.expected);
}

// Power acts at 20 percent; a lane whose type names no class acts fully; a generic lane not at all.
INSTANTIATE_TEST_SUITE_P(
    Operations, MathGateOperationTest,
    ::testing::Values(
        OperationCase{"Add", "PowerMathGateType", MathOperation::Add, 5.f, 10.f, 11.f},
        OperationCase{"Substract", "PowerMathGateType", MathOperation::Substract, 5.f, 10.f, 9.f},
        OperationCase{"Multiply", "PowerMathGateType", MathOperation::Multiply, 2.f, 10.f, 4.f},
        OperationCase{"Divide", "PowerMathGateType", MathOperation::Divide, 2.f, 10.f, 1.f},
        OperationCase{"None", "PowerMathGateType", MathOperation::None, 2.f, 10.f, 2.f},
        OperationCase{"UnknownTypeActsFully", "NoSuchGateType", MathOperation::Add, 5.f, 10.f, 15.f},
        OperationCase{"GenericAdds", "GenericMathGateType", MathOperation::Add, 5.f, 10.f, 10.f},
        OperationCase{"GenericMultiplies", "GenericMathGateType", MathOperation::Multiply, 2.f, 10.f, 0.f}),
    [](const auto& info) { return std::string(info.param.name); });

// Shots move add and subtract numbers; the sign flips once the number passes zero.
struct ShotCase {
    MathOperation operation;
    float number;
    float shot;
    MathOperation expectedOperation;
    float expectedNumber;
    const char* shown;
};

// Turns each row into a test of its own, with a new world.
class MathGateShotTest : public MathGateSubTest, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(MathGateShotTest, MovesTheNumberAndFlipsTheSign) {
    const ShotCase& c = GetParam();
    MathGateSub& lane = OneLane("PowerMathGateType", c.operation, c.number);
    // A shot always pushes upwards, so it shrinks the number of a subtracting lane: -3 and a shot
    // of 2 give -1.
    lane.IncreaseGateValue(c.shot);
    EXPECT_EQ(lane.Operation, c.expectedOperation);
    EXPECT_FLOAT_EQ(lane.OperationNumber, c.expectedNumber);
    EXPECT_EQ(Shown(lane), c.shown);
}

// From -1 a shot of 3 passes zero and leaves +2, so the operation becomes Add and the number stays
// positive. The last two rows fix the rounding of halves to the even neighbour: 2.5 shows as 2 and
// 3.5 as 4.
INSTANTIATE_TEST_SUITE_P(
    Shots, MathGateShotTest,
    ::testing::Values(ShotCase{MathOperation::Add, 1.f, 3.f, MathOperation::Add, 4.f, "+4"},
                      ShotCase{MathOperation::Substract, 3.f, 2.f, MathOperation::Substract, 1.f, "-1"},
                      ShotCase{MathOperation::Substract, 1.f, 3.f, MathOperation::Add, 2.f, "+2"},
                      ShotCase{MathOperation::Add, 2.f, 0.5f, MathOperation::Add, 2.5f, "+2"},
                      ShotCase{MathOperation::Add, 3.f, 0.5f, MathOperation::Add, 3.5f, "+4"}));

TEST_F(MathGateSubTest, MultiplyAndDivideLanesRefuseShots) {
    // Both lanes live in the same world and share its log, so each message has to appear exactly
    // once at the end.
    for (const MathOperation operation : {MathOperation::Multiply, MathOperation::Divide}) {
        MathGateSub& lane = OneLane("PowerMathGateType", operation, 2.f);
        lane.IncreaseGateValue(3.f);
        EXPECT_FLOAT_EQ(lane.OperationNumber, 2.f);
        EXPECT_EQ(lane.Operation, operation);
    }
    EXPECT_EQ(world.log.Count(engine::LogLevel::Error, "Can't support Multiply operation right now"), 1u);
    EXPECT_EQ(world.log.Count(engine::LogLevel::Error, "Can't support Divide operation right now"), 1u);
}

TEST_F(MathGateSubTest, ShowsTheOperationSymbolBeforeTheRoundedNumber) {
    // The escape takes exactly four hex digits, so the final 2 is a character of its own.
    EXPECT_EQ(Shown(OneLane("PowerMathGateType", MathOperation::Multiply, 2.f)), "\u00D72");
    EXPECT_EQ(Shown(OneLane("PowerMathGateType", MathOperation::Divide, 2.f)), "\u00F72");
    EXPECT_EQ(Shown(OneLane("PowerMathGateType", MathOperation::Substract, 4.5f)), "-4");
}

TEST_F(MathGateSubTest, AHiddenLaneRevealsOnTheConfiguredShotWhichAlsoCounts) {
    world.configs.MathGateRevealToHiddenGateRequiredHitCount = 3;
    MathGateSub& lane = OneLane("RateMathGateType", MathOperation::Add, 5.f, true);
    ASSERT_TRUE(lane.hiddenLayout->ActiveSelf());
    // Reads the material anew on each call, so the same lambda shows the progress after every
    // shot.
    const auto dissolve = [&] {
        return lane.hiddenSpriteRenderer->GetMaterial().GetFloat(ShaderPropertyID::_DissolveValue());
    };
    lane.IncreaseGateValue(2.f);
    EXPECT_TRUE(lane.IsHidden);
    // Progress goes by the number of shots and not their size: one of three is 1/3, although the
    // shot was worth 2.
    EXPECT_NEAR(dissolve(), 1.f / 3.f, 1e-5f) << "two shots still to go";
    lane.IncreaseGateValue(2.f);
    EXPECT_NEAR(dissolve(), 2.f / 3.f, 1e-5f);
    EXPECT_FLOAT_EQ(lane.OperationNumber, 5.f) << "shots toward the reveal leave the number";
    lane.IncreaseGateValue(2.f);
    EXPECT_FALSE(lane.IsHidden);
    // Only the third shot is added, 5 + 2 = 7; counting all three would give 11.
    EXPECT_FLOAT_EQ(lane.OperationNumber, 7.f) << "the revealing shot counts";
    EXPECT_FALSE(lane.hiddenLayout->ActiveSelf());
    EXPECT_TRUE(lane.titleLayout->ActiveSelf());
    EXPECT_EQ(Shown(lane), "+7");
}

// With limits on and a limit of 20: what a lane shows at start and whether the limit text shows.
struct LimitCase {
    const char* name;
    MathOperation operation;
    float number;
    bool minimumLimit;
    float expectedNumber;
    bool limitShown;
};

class MathGateLimitTest : public MathGateSubTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(MathGateLimitTest, CapsTheNumberAtTheCurrentLimit) {
    const LimitCase& c = GetParam();
    // All three settings come before OneLane, because the lane is cut to the limit while it is
    // being set up.
    world.configs.EnableMathGateLimit = true;
    world.configs.EnableMathGateMinimumLimit = c.minimumLimit;
    world.configs.MathGateLimits = {20};
    MathGateSub& lane = OneLane("PowerMathGateType", c.operation, c.number);
    EXPECT_FLOAT_EQ(lane.OperationNumber, c.expectedNumber);
    const engine::WorldText* limit = lane.limitTexts[1].Get();
    ASSERT_NE(limit, nullptr);
    EXPECT_EQ(limit->gameObject().ActiveSelf(), c.limitShown);
    // The wording is checked only when the text is visible, as a hidden one may hold anything.
    if (c.limitShown) {
        EXPECT_EQ(limit->Text(), "Max 20");
    }
}

// Adding 25 is cut to 20 and shows the limit. Subtracting 25 is cut only when the minimum limit is
// on, and even then the limit text stays hidden.
INSTANTIATE_TEST_SUITE_P(
    Limits, MathGateLimitTest,
    ::testing::Values(LimitCase{"AddAboveIsCut", MathOperation::Add, 25.f, false, 20.f, true},
                      LimitCase{"AddBelowStays", MathOperation::Add, 15.f, false, 15.f, false},
                      LimitCase{"SubstractIsFree", MathOperation::Substract, 25.f, false, 25.f, false},
                      LimitCase{"SubstractWithMinimumLimit", MathOperation::Substract, 25.f, true, 20.f,
                                false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MathGateSubTest, ShotsStopAtTheLimit) {
    world.configs.EnableMathGateLimit = true;
    world.configs.MathGateLimits = {20};
    MathGateSub& lane = OneLane("PowerMathGateType", MathOperation::Add, 18.f);
    lane.IncreaseGateValue(5.f);
    // 18 + 5 would be 23, so the last 3 of the shot are lost.
    EXPECT_FLOAT_EQ(lane.OperationNumber, 20.f);
    EXPECT_TRUE(lane.IsMaxValueReached());
    EXPECT_EQ(Shown(lane), "+20");
}

}  // namespace
