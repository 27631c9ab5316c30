#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/runner/RunnerLevel.h"
#include "game/track/ObstacleManager.h"
#include "game/track/ObstacleYearUpgradeGunItem.h"
#include "game/track/SpreadDices.h"
#include "game/track/TrackTestLevel.h"

namespace {

using playertest::World;

class YearItemTest : public ::testing::Test {
protected:
    void Build(nlohmann::json overrides = nlohmann::json::object()) {
        world.reset();  // one world at a time: each installs the shared services
        world = std::make_unique<World>(tracktest::Level(
            {tracktest::Piece("obstacles/YearItem", "Column", 60.f, 0.f, std::move(overrides))}));
        world->Prepare();
        item = dynamic_cast<ObstacleYearUpgradeGunItem*>(
            world->Level()->GetManager<ObstacleManager>()->Obstacles().at(0).Get());
        ASSERT_NE(item, nullptr);
        lines = item->spreadDices.Get();
    }
    std::unique_ptr<World> world;
    ObstacleYearUpgradeGunItem* item = nullptr;
    SpreadDices* lines = nullptr;
};

// Ten lines at the default density: kinds 0 x5, 1 x3, 2 x2, 17 units; 17 health gives 1 a unit.
TEST_F(YearItemTest, LinesTakeTheirKindAndHealthByTheirPlace) {
    Build();
    EXPECT_EQ(lines->LineDiceIndexes(), (std::vector<int>{0, 0, 0, 0, 0, 1, 1, 1, 2, 2}));
    EXPECT_EQ(lines->TotalUnits(), 17);
    EXPECT_EQ(lines->LineHealths(), (std::vector<float>{1, 1, 1, 1, 1, 2, 2, 2, 3, 3}));
    EXPECT_EQ(item->totalHealthText->text, "17");
}

TEST_F(YearItemTest, HitsBreakLinesInOrderAndASliverUnderAHalfBreaksTheLine) {
    Build();
    item->OnHit(4.f);
    EXPECT_EQ(lines->CurrentLine(), 4);
    EXPECT_EQ(lines->LineHealths()[4], 1.f);
    item->OnHit(1.f);
    EXPECT_EQ(lines->CurrentLine(), 5) << "1 - 1 < 0.5 breaks line 4";
    lines->Hit(1.5f);
    EXPECT_EQ(lines->CurrentLine(), 5);
    EXPECT_FLOAT_EQ(lines->LineHealths()[5], 0.5f) << "a line of 2 hit with 1.5 keeps 0.5";
    for (engine::Rigidbody* body : lines->Line(0)->GetComponentsInChildren<engine::Rigidbody>())
        EXPECT_FALSE(body->IsKinematic()) << "a broken line's dice fly apart";
    for (engine::Rigidbody* body : lines->Line(6)->GetComponentsInChildren<engine::Rigidbody>())
        EXPECT_TRUE(body->IsKinematic());
}

TEST_F(YearItemTest, TheHealthShownNeverGoesBelowZeroAndAnEmptyItemStopsTakingShots) {
    Build();
    item->OnHit(12.f);
    EXPECT_EQ(item->totalHealthText->text, "5");
    item->OnHit(50.f);
    EXPECT_EQ(item->totalHealth, 0.f);
    EXPECT_EQ(item->totalHealthText->text, "0");
    EXPECT_FALSE(item->totalHealthText->Enabled());
    EXPECT_FALSE(item->interactionCollider->Enabled());
    EXPECT_EQ(lines->CurrentLine(), 10);
}

// The money drops once, when the line at its index (the fourth for 3) breaks.
TEST_F(YearItemTest, MoneyDropsOnceAtItsLine) {
    Build();
    item->OnHit(3.f);
    EXPECT_FALSE(item->MoneyDropped());
    item->OnHit(1.f);
    EXPECT_TRUE(item->MoneyDropped());
    EXPECT_TRUE(item->moneyObject->gameObject().ActiveSelf());
    EXPECT_EQ(item->moneyObject->MoneyReward() > 0.f, true);
    world->Step(40);
    EXPECT_NEAR(item->moneyObject->transform().Position().z, item->transform().Position().z + 5.f, 0.05f);
}

// Each broken line pays its kind's share of year points for the run: 5, 10, 15 by default. A
// remote table shorter than the kinds goes on by its last step instead of reading past its end.
TEST_F(YearItemTest, BrokenLinesPayYearPointsByKindEvenWithAShortRemoteTable) {
    struct Case {
        std::vector<float> multipliers;
        int pointsForAll;
    };
    for (const Case& c : {Case{{1.f, 2.f, 3.f}, 5 * 5 + 3 * 10 + 2 * 15}, Case{{1.f}, 10 * 5},
                          Case{{1.f, 2.f}, 5 * 5 + 3 * 10 + 2 * 15}}) {
        SCOPED_TRACE(c.multipliers.size());
        Build();
        world->configs.ExplodingDiceMultipliers = c.multipliers;
        world->configs.YearValuesToEvolve = {100000.f};
        item->OnHit(17.f);
        EXPECT_EQ(world->gameplay->CollectedYearsInLevel(), c.pointsForAll);
    }
}

}  // namespace
