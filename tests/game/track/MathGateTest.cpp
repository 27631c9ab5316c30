/*
 * Checks a whole gate: how its lanes are laid out, which lane lies under a position, and when
 * passing through uses the gate up. The lanes are centred on the gate as one row, and both the
 * lookup and the trigger size follow from their count and width. A gate goes unusable only when a
 * visible lane of its own is applied.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/track/TrackTestWorld.h"

namespace {

using tracktest::Lane;
using tracktest::TrackWorld;

// Gives the lanes the numbers 1, 2, 3 and so on, so they differ from one another.
std::vector<MathGateData> Lanes(int count) {
    std::vector<MathGateData> lanes;
    for (int i = 0; i < count; ++i) lanes.push_back(Lane("PowerMathGateType", MathOperation::Add, 1.f + i));
    return lanes;
}

// The gate stands at the origin; x is the position across it.
struct LaneCase {
    int lanes;
    float laneWidth;
    float x;
    int expected;
};

class MathGateLaneTest : public ::testing::TestWithParam<LaneCase> {};

TEST_P(MathGateLaneTest, FindsTheLaneUnderAPosition) {
    // The row runs from minus half its total width to plus half. Three lanes of width 2 cover -3
    // to 3 with borders at -1 and 1, so x -1 falls in lane 1 and x -1.001 in lane 0.
    const LaneCase& c = GetParam();
    TrackWorld world;
    MathGate& gate = world.AddGate(Lanes(c.lanes), c.laneWidth);
    MathGateSub* lane = gate.GetMathGateSubForPosition({c.x, 1.f, 0.f});
    ASSERT_NE(lane, nullptr);
    EXPECT_EQ(lane, gate.MathGateSubs()[static_cast<size_t>(c.expected)].Get()) << "x " << c.x;
}

// Borders belong to the right-hand lane; beyond either end, the outermost lane; a gate of no width
// has no borders, so its first lane.
INSTANTIATE_TEST_SUITE_P(Positions, MathGateLaneTest,
                         ::testing::Values(LaneCase{2, 4.f, -3.f, 0}, LaneCase{2, 4.f, -0.001f, 0},
                                           LaneCase{2, 4.f, 0.f, 1}, LaneCase{2, 4.f, 3.f, 1},
                                           LaneCase{2, 4.f, -9.f, 0}, LaneCase{2, 4.f, 9.f, 1},
                                           LaneCase{3, 2.f, -1.f, 1}, LaneCase{3, 2.f, -1.001f, 0},
                                           LaneCase{3, 2.f, 1.f, 2}, LaneCase{1, 4.f, 7.f, 0},
                                           LaneCase{2, 0.f, 0.5f, 0}, LaneCase{3, 0.f, -2.f, 0}));

TEST(MathGate, LanesStandSideBySideUnderOneTrigger) {
    TrackWorld world;
    MathGate& gate = world.AddGate(Lanes(2));
    ASSERT_EQ(gate.MathGateSubs().size(), 2u);
    // Two lanes of width 4 make a row 8 wide, with centres at -2 and 2 and one trigger across it
    // all.
    EXPECT_FLOAT_EQ(gate.MathGateSubs()[0]->transform().LocalPosition().x, -2.f);
    EXPECT_FLOAT_EQ(gate.MathGateSubs()[1]->transform().LocalPosition().x, 2.f);
    ASSERT_NE(gate.BoxTrigger(), nullptr);
    EXPECT_TRUE(gate.BoxTrigger()->IsTrigger());
    EXPECT_EQ(gate.BoxTrigger()->Size(), engine::Vec3(8.f, 2.f, 0.1f));
    EXPECT_TRUE(gate.IsUsable());
}

TEST(MathGate, PassingAVisibleLaneUsesTheWholeGateUpButAHiddenOneDoesNot) {
    TrackWorld world;
    // Two shots are needed and none is fired, so the first lane stays hidden throughout.
    world.configs.MathGateRevealToHiddenGateRequiredHitCount = 2;
    MathGate& gate = world.AddGate({Lane("PowerMathGateType", MathOperation::Add, 50.f, true),
                                    Lane("PowerMathGateType", MathOperation::Add, 50.f)});
    MathGateSub* hidden = gate.MathGateSubs()[0].Get();
    MathGateSub* visible = gate.MathGateSubs()[1].Get();
    // A hidden lane hands the value back unchanged and leaves the gate open for another pass.
    EXPECT_FLOAT_EQ(gate.ApplyOperationForMathGateSub(hidden, 10.f, true), 10.f);
    EXPECT_TRUE(gate.IsUsable());
    // The 50 adds only 10, as power acts at 20 percent here.
    EXPECT_FLOAT_EQ(gate.ApplyOperationForMathGateSub(visible, 10.f, true), 20.f);
    EXPECT_FALSE(gate.IsUsable());
    EXPECT_FALSE(visible->spriteRenderer->gameObject().ActiveSelf()) << "the passed lane's panel goes";
    MathGate& other = world.AddGate(Lanes(1));
    // The lane has to belong to the gate that is asked; otherwise the value comes back as it was
    // and that gate isn't used up.
    EXPECT_FLOAT_EQ(other.ApplyOperationForMathGateSub(visible, 10.f, true), 10.f)
        << "a lane of another gate";
    EXPECT_TRUE(other.IsUsable());
}

}  // namespace
