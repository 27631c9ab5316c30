/*
 * Tests the road before the ending: how many rows of blocks it gets, how tough and rewarding each
 * is, where they stand, and how a distance or a record maps to a row. The static formulas are
 * checked with just a GameConfigs; the rest needs a whole level built by PreEndingWorld. During
 * that build the road places its rows, stretches to hold them and so changes the length of the
 * road chain.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "engine/prefs/PreferencesStore.h"
#include "game/core/PlayerPrefKeys.h"
#include "game/ending/PreEndingSplineRoad.h"
#include "game/player/PlayerTestWorld.h"
#include "game/runner/RoadManager.h"
#include "game/runner/RunnerLevel.h"

namespace {

using playertest::LevelTemplate;
using playertest::RoadNode;
using playertest::Straight;
using playertest::World;

// A block 1 wide and 2 long, with nothing drawn.
const nlohmann::json SmallBlock = {
    {"name", "Block"},
    {"layer", "PreEndingBreakable"},
    {"components",
     {{{"type", "PreEndingRoadBreakable"}, {"objectWidth", 1}, {"objectLength", 2}, {"objectHeight", 1}}}}};

// A 10-long start road, then a pre-ending road 6 wide with three small blocks per row.
nlohmann::json PreEndingLevel() {
    // Only 5 long as authored, too short for even the first 15 gap, so the rows fit only if the
    // road lengthens itself.
    nlohmann::json road = Straight(5.f, "PreEndingSplineRoad", 6.f);
    road["breakableTemplate"] = "test/SmallBlock";
    road["rowBreakableCount"] = 3;
    return LevelTemplate({RoadNode("Start", Straight(10.f)), RoadNode("PreEnding", road)});
}

struct PreEndingWorld : World {
    explicit PreEndingWorld(int fullyFinishedLevels = 0) : World({{"levels/PreEnding", PreEndingLevel()}}) {
        // The template and the finished-level count must be in place before Prepare builds the
        // level, because the road reads both while creating its rows.
        engine::TemplateLibrary::Default().Add("test/SmallBlock", SmallBlock);
        engine::Prefs::SetInt(PlayerPrefKeys::FullyCompletedLevelCount, fullyFinishedLevels);
        Prepare();
    }
    PreEndingSplineRoad* Road() const { return Level()->roadManager->PreEndingRoad(); }
};

struct DepthCase {
    int fullyFinishedLevels;
    int depthCount;
};

class PreEndingDepthCount : public ::testing::TestWithParam<DepthCase> {};

// Two rows more for every level finished at its end, up to the maximum.
TEST_P(PreEndingDepthCount, RowsByFinishedLevels) {
    GameConfigs configs;
    configs.Initialize();
    EXPECT_EQ(PreEndingSplineRoad::GetDepthCount(GetParam().fullyFinishedLevels), GetParam().depthCount);
    // The local configs die with this test, so the global pointer is cleared to keep it from
    // dangling. The checks above are non-fatal, so this line is reached even when they fail.
    GameConfigs::Instance = nullptr;
}

// The count is 2 + 2 x levels: 3 gives 8, and 8 gives 18, exactly the maximum. Nine would give 20
// and is held at 18.
INSTANTIATE_TEST_SUITE_P(PreEndingSplineRoad, PreEndingDepthCount,
                         ::testing::Values(DepthCase{0, 2}, DepthCase{1, 4}, DepthCase{3, 8},
                                           DepthCase{8, 18}, DepthCase{9, 18}, DepthCase{40, 18}));

TEST(PreEndingSplineRoad, RowsGrowTougherAndRicher) {
    GameConfigs configs;
    configs.Initialize();
    // Health is 10 + 5 x depth and money 30 + 20 x depth, so row 3 has 25 and 90.
    const std::vector<std::pair<int, int>> expected{{10, 30}, {15, 50}, {20, 70}, {25, 90}};
    for (int depth = 0; depth < 4; ++depth)
        EXPECT_EQ(PreEndingSplineRoad::GetBreakableHealthAndRawMoneyRewardForDepth(depth), expected[depth])
            << "row " << depth;
    GameConfigs::Instance = nullptr;
}

// Rows every 10 after a 15 gap; three blocks 1 wide on a 6-wide road leave gaps of 0.75.
TEST(PreEndingSplineRoad, BuildsItsRowsAndLengthensToHoldThem) {
    PreEndingWorld world(1);
    PreEndingSplineRoad* road = world.Road();
    ASSERT_NE(road, nullptr);
    ASSERT_EQ(road->DepthCount(), 4);
    // The 15 gap plus four rows of 10 make 55, replacing the authored 5.
    EXPECT_NEAR(road->GetLength(0.f), 15.f + 10.f * 4, 1e-3f);
    EXPECT_NEAR(world.Level()->roadManager->TotalRoadLength(), 10.f + 55.f, 1e-3f)
        << "the chain took the new length";

    const auto& blocks = road->PreEndingRoadBreakables();
    ASSERT_EQ(blocks.size(), 12u);
    // Block centres measured from the left edge: 0.75 + 0.5 = 1.25, then 1.75 further for each
    // block and gap. The road spans -3 to 3, hence the -3 added below.
    const float across[] = {1.25f, 3.f, 4.75f};
    for (int depth = 0; depth < 4; ++depth) {
        for (int i = 0; i < 3; ++i) {
            // Blocks are stored row by row and left to right, so row 2's middle block is entry 2 x
            // 3 + 1 = 7.
            const PreEndingRoadBreakable* block = blocks[depth * 3 + i].Get();
            ASSERT_NE(block, nullptr) << "row " << depth << " block " << i;
            const engine::Vec3 at = block->transform().Position();
            EXPECT_NEAR(at.x, -3.f + across[i], 1e-4f) << "row " << depth << " block " << i;
            // Row 0 is centred at 26: the 10 of the start road, the 15 gap and half the block's
            // length of 2.
            EXPECT_NEAR(at.z, 10.f + 15.f + 1.f + 10.f * depth, 1e-3f) << "row " << depth;
            EXPECT_EQ(block->MaxHealth(), 10 + 5 * depth);
            EXPECT_FLOAT_EQ(block->MoneyReward(), 30.f + 20.f * depth);
            EXPECT_EQ(&block->transform().Parent()->gameObject(), &road->gameObject());
        }
    }
    // A row's position is on its centre line but at the road's left edge: z = 10 + 15 + 1 + 20 =
    // 46.
    const engine::Vec3 row2 = road->GetPositionForDepth(2);
    EXPECT_NEAR(row2.x, -3.f, 1e-4f) << "the left edge";
    EXPECT_NEAR(row2.z, 10.f + 36.f, 1e-3f);
}

// A player stopped against row k has passed the half-way marks of rows 0 to k - 1.
TEST(PreEndingSplineRoad, DepthIndexByChainDistance) {
    PreEndingWorld world(1);
    const PreEndingSplineRoad* road = world.Road();
    // Row d's mark: entry 10 + gap 15 + half a block 1 + (d + 0.5) x 10.
    const std::vector<std::pair<float, int>> cases{{0.f, 0},  {30.9f, 0}, {31.f, 1}, {41.5f, 2},
                                                   {51.f, 3}, {61.f, 4},  {500.f, 4}};
    // A mark counts as passed when reached exactly: 30.9 gives 0 and 31 gives 1. Past the last
    // mark the answer stays 4, equal to the row count, so it is not always a valid row index.
    for (const auto& [distance, depth] : cases) {
        int depthIndex = -1;
        EXPECT_TRUE(road->TryGetDepthIndexForRoadDistance(distance, depthIndex));
        EXPECT_EQ(depthIndex, depth) << "at " << distance;
    }
    PreEndingSplineRoad loose;
    int depthIndex = -1;
    EXPECT_FALSE(loose.TryGetDepthIndexForRoadDistance(40.f, depthIndex)) << "a road outside any chain";
    // On failure the output is still overwritten with 0, so a caller has to look at the returned
    // bool to tell this from row 0.
    EXPECT_EQ(depthIndex, 0);
}

TEST(PreEndingSplineRoad, StretchesShorterAlongItsOwnCurve) {
    PreEndingWorld world;
    PreEndingSplineRoad* road = world.Road();
    // With no finished levels the road has 2 rows and is 15 + 20 = 35 long, so 12 shortens it. The
    // exit and the whole chain then end at 10 + 12 = 22.
    road->StretchenRoad(12.f);
    EXPECT_NEAR(road->GetLength(0.f), 12.f, 1e-3f);
    EXPECT_NEAR(road->GetExitPoint().Position.z, 22.f, 1e-3f);
    EXPECT_NEAR(world.Level()->roadManager->TotalRoadLength(), 22.f, 1e-3f);
}

// A record shows as a sign at its row, part of the level; without a pre-ending road there is none.
TEST(PreEndingSplineRoad, RecordSignStandsAtTheRecordedRow) {
    for (const bool withPreEndingRoad : {true, false}) {
        World world(
            {{"levels/Level",
              withPreEndingRoad ? PreEndingLevel() : LevelTemplate({RoadNode("Start", Straight(10.f))})}});
        engine::TemplateLibrary::Default().Add("test/SmallBlock", SmallBlock);
        engine::TemplateLibrary::Default().Add("test/Sign", {{"name", "Sign"}});
        world.highScoreTracker->highScoreSignTemplate.name = "test/Sign";
        // The record must exist before Prepare, as the sign is placed while the level is built.
        world.highScoreTracker->TryUpdateHighScore(1);
        world.Prepare();
        const engine::Transform* sign = nullptr;
        // Only direct children are searched, so finding the sign also proves that the level is its
        // parent.
        for (engine::Transform* child : world.Level()->transform().Children())
            if (child->gameObject().Name() == "Sign") sign = child;
        if (!withPreEndingRoad) {
            EXPECT_EQ(sign, nullptr);
            continue;
        }
        ASSERT_NE(sign, nullptr) << "the sign is a child of the level";
        const engine::Vec3 expected = world.Level()->roadManager->PreEndingRoad()->GetPositionForDepth(1);
        EXPECT_NEAR(glm::length(sign->Position() - expected), 0.f, 1e-4f);
    }
}

}  // namespace
