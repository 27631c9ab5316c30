/*
 * Checks that math gates change the gun's Power, Rate and Range by the right amounts and that the
 * gate limit cuts lane numbers. The first test plays a level frame by frame and works out the
 * expected percents from the lanes as they stand after the run, because shots change their numbers
 * on the way. The second test never starts gameplay: it prepares a level, then raises the limit
 * and the lane value by direct calls.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/player/PlayerTestWorld.h"
#include "game/player/ProjectileThrower.h"
#include "game/runner/RunnerLevel.h"
#include "game/track/MathGate.h"
#include "game/track/MathGateManager.h"
#include "game/track/MathGateSub.h"

namespace {

using playertest::World;
using support::GateLane;
using support::MathGateNode;

// The operations given to GateLane; the lanes built from them are read back as MathOperation
// values.
constexpr int Add = 1, Substract = 2;

std::vector<std::pair<std::string, nlohmann::json>> GateRoad(std::vector<nlohmann::json> gates) {
    std::vector<nlohmann::json> roads;
    for (int i = 0; i < 3; ++i) roads.push_back(playertest::Piece("Straight40", "Road" + std::to_string(i)));
    return {{"levels/GateTestRoad",
             support::WithGates(playertest::LevelTemplate(std::move(roads)), std::move(gates))}};
}

// Needs a prepared level, since the gates belong to the level instance. The pointers are borrowed
// from it.
std::vector<MathGate*> Gates(World& world) {
    std::vector<MathGate*> gates;
    for (const auto& gate : world.Level()->GetManager<MathGateManager>()->MathGates())
        gates.push_back(gate.Get());
    return gates;
}

// The player runs the centre line, which is the border of two lanes, so it takes the right-hand ones;
// the gun shoots the lanes on the way. What it ends with must follow from the lanes it passed.
TEST(PlayerGates, TheStatsEndAsTheCrossedLanesMakeThem) {
    World world(GateRoad({
        MathGateNode(
            "Gate1", 25.f,
            {GateLane("RateMathGateType", Substract, 50.f), GateLane("PowerMathGateType", Add, 40.f)}),
        MathGateNode(
            "Gate2", 50.f,
            {GateLane("PowerMathGateType", Add, 40.f), GateLane("RateMathGateType", Substract, 30.f)}),
        MathGateNode("Gate3", 75.f,
                     {GateLane("RangeMathGateType", Add, 10.f), GateLane("RangeMathGateType", Add, 60.f)}),
    }));
    // Multipliers are percents of a lane's number, and each stat has a different one, so an effect
    // booked on the wrong stat shows up in the sums. They are set before Prepare builds the level.
    world.configs.MathGatePowerEffectMultiplier = 20.f;
    world.configs.MathGateRateEffectMultiplier = 25.f;
    world.configs.MathGateRangeEffectMultiplier = 30.f;
    // With equal ends the range stays 15 whatever percent the gates give, so the gun reaches
    // equally far before each gate.
    world.configs.GunMinRangeDistance = world.configs.GunMaxRangeDistance = 15.f;
    world.configs.ProjectileTravelSpeed = 25.f;
    world.Prepare();
    ASSERT_NE(world.Player(), nullptr);
    world.gameplay->StartGameplay();
    // The last gate is at 75, so at 90 all three lie behind the player.
    ASSERT_TRUE(world.StepUntil([&] { return world.Follower()->ActiveRoadDistance() > 90.f; }));

    // Fold each gate's passed lane, as it stood when passed, into the part of the stat it serves.
    std::map<std::string, float> expected{{"Power", 0.f}, {"Rate", 0.f}, {"Range", 0.f}};
    // The configured multipliers divided by 100; change both together.
    const std::map<std::string, float> multiplier{{"Power", 0.2f}, {"Rate", 0.25f}, {"Range", 0.3f}};
    int passed = 0;
    for (MathGate* gate : Gates(world)) {
        EXPECT_FALSE(gate->IsUsable()) << gate->gameObject().Name() << " was passed";
        for (const auto& handle : gate->MathGateSubs()) {
            const MathGateSub& lane = *handle;
            // A crossed lane has its sprite switched off, so one that is still shown was not
            // taken.
            if (lane.spriteRenderer->gameObject().ActiveSelf()) continue;
            ++passed;
            EXPECT_EQ(&lane, gate->MathGateSubs()[1].Get())
                << "the right-hand lane of " << gate->gameObject().Name();
            // The title is the key into both maps, and at() throws for a stat that is not listed.
            const std::string stat = lane.GateTypeInstance()->Title();
            const float sign = lane.Operation == MathOperation::Add ? 1.f : -1.f;
            // An unshot +40 Power lane would add 0.2 * 40 = 8, and an unshot -30 Rate lane would
            // take off 7.5.
            expected[stat] += sign * multiplier.at(stat) * lane.OperationNumber;
        }
    }
    EXPECT_EQ(passed, 3);
    EXPECT_EQ(world.Player()->CrossedGateCount(), 3);
    const ProjectileThrowerStats& stats = world.Player()->projectileThrower->Stats();
    EXPECT_NEAR(stats.Power().MathGatePercent(), expected["Power"], 1e-4f);
    EXPECT_NEAR(stats.Rate().MathGatePercent(), expected["Rate"], 1e-4f);
    EXPECT_NEAR(stats.Range().MathGatePercent(), expected["Range"], 1e-4f);
    EXPECT_GT(world.Player()->projectileThrower->HitCount(), 0) << "the gun shot the gates on the way";
    // 8 is what the lane gives with its written number, so anything above it comes from hits.
    EXPECT_GT(stats.Power().MathGatePercent(), 8.f) << "shots raised the +40 Power lane before it was passed";
}

TEST(PlayerGates, ClaimingAHigherLimitRaisesTheLimitTextsButNoCutNumber) {
    World world(GateRoad({MathGateNode(
        "Gate", 30.f, {GateLane("PowerMathGateType", Add, 45.f), GateLane("RateMathGateType", Add, 10.f)})}));
    world.configs.EnableMathGateLimit = true;
    // The limit index starts at 0, so 30 applies first and cuts the lane's 45 while the level is
    // prepared.
    world.configs.MathGateLimits = {30, 40};
    world.Prepare();
    MathGateSub& capped = *Gates(world).front()->MathGateSubs()[0];
    EXPECT_FLOAT_EQ(capped.OperationNumber, 30.f);
    const engine::WorldText& limit = *capped.limitTexts[1];
    EXPECT_EQ(limit.Text(), "Max 30");

    world.gameplay->IncreaseMathGateLimitIndex();
    EXPECT_EQ(world.gameplay->MathGateLimitIndex(), 1);
    EXPECT_EQ(limit.Text(), "Max 40");
    EXPECT_FLOAT_EQ(capped.OperationNumber, 30.f) << "numbers already cut stay";
    // 30 + 20 would be 50, which the limit at index 1 cuts to 40.
    capped.IncreaseGateValue(20.f);
    EXPECT_FLOAT_EQ(capped.OperationNumber, 40.f) << "the new limit caps further shots";
}

}  // namespace
