// Experience and level of a mini-game, as its entry gate shows them.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/WorldText.h"
#include "game/core/GameConfigs.h"
#include "game/runner/MiniGameBase.h"
#include "game/runner/MiniGameEntryGate.h"
#include "support/GameWorld.h"
#include "support/LogLines.h"

namespace minigamebase_test {

class ExperienceMiniGame final : public MiniGameBase {};

struct ExperienceCase {
    int xp;
    int maxLevel;
    int level;
    float fill;
};

class MiniGameExperience : public testing::TestWithParam<ExperienceCase> {
protected:
    MiniGameExperience() { configs.Initialize(); }
    // Clears the static pointer only if it still points at this fixture's own configs. They die
    // with the fixture, so a pointer left set would dangle into the next test.
    ~MiniGameExperience() override {
        if (GameConfigs::Instance == &configs) GameConfigs::Instance = nullptr;
    }
    GameConfigs configs;
};

// The default table {100, 200} continues by its last step: 100, 200, 300, ... cumulative.
TEST_P(MiniGameExperience, LevelAndFillFromTheCumulativeTable) {
    const ExperienceCase c = GetParam();
    // CalculateLevelAndFillAmount takes no configs argument, so the case's cap has to be written
    // into the configs before the call.
    configs.MiniGameMaxLevel = c.maxLevel;
    // Neither start value is an expected result in the table, so an output left unwritten fails
    // the case.
    int level = 0;
    float fill = -1.f;
    MiniGameBase::CalculateLevelAndFillAmount(c.xp, level, fill);
    EXPECT_EQ(level, c.level);
    EXPECT_FLOAT_EQ(fill, c.fill);
}

// Fill is the share of the way between two thresholds: 150 lies halfway from 100 to 200, so level
// 2 and 0.5. At 1000 the tenth threshold is reached, which gives level 11 and a full bar, and
// 99999 gives no more. A max level of 0 stays at level 1 with an empty bar.
INSTANTIATE_TEST_SUITE_P(Table, MiniGameExperience,
                         testing::Values(ExperienceCase{0, 10, 1, 0.f}, ExperienceCase{150, 10, 2, 0.5f},
                                         ExperienceCase{300, 10, 4, 0.f}, ExperienceCase{950, 10, 10, 0.5f},
                                         ExperienceCase{1000, 10, 11, 1.f},
                                         ExperienceCase{99999, 10, 11, 1.f}, ExperienceCase{500, 0, 1, 0.f}));

// A mini-game with its entry gate below it, and the label and fill below the gate. The references
// between them are set by hand here, before a test calls Initialize on the mini-game.
struct GateWorld : support::GameWorld {
    GateWorld() {
        configs.Initialize();
        engine::GameObject* root = scene.CreateGameObject("MiniGame");
        miniGame = root->AddComponent<ExperienceMiniGame>();
        engine::GameObject* gateObject = scene.CreateGameObject("Gate", &root->transform());
        gate = gateObject->AddComponent<MiniGameEntryGate>();
        engine::GameObject* label = scene.CreateGameObject("Label", &gateObject->transform());
        gate->levelText = label->AddComponent<engine::WorldText>();
        engine::GameObject* fill = scene.CreateGameObject("Fill", &gateObject->transform());
        fill->transform().SetLocalScale({0.f, 1.f, 1.f});
        gate->progressBarFill = &fill->transform();
        gate->projectileBlockerBox = gateObject->AddComponent<engine::BoxCollider>();
        miniGame->entryGate = gate;
    }
    ~GateWorld() {
        // Derived members are destroyed before the base that holds the scene, so the scene is
        // emptied first, while the configs and the log still exist for its components.
        scene.Clear();
        if (GameConfigs::Instance == &configs) GameConfigs::Instance = nullptr;
    }
    support::LogLines log;
    GameConfigs configs;
    ExperienceMiniGame* miniGame = nullptr;
    MiniGameEntryGate* gate = nullptr;
};

TEST(MiniGameBase, GateShowsTheLevelThenMaxAndIgnoresGainsAtTheTop) {
    GateWorld world;
    world.miniGame->Initialize(nullptr);
    EXPECT_EQ(world.gate->Text(), "Level - 1");
    EXPECT_EQ(world.gate->projectileBlockerBox->Size(), engine::Vec3(8.f, 3.f, 0.15f)) << "covers the sign";

    world.miniGame->TryIncrementMiniGameXP(150);
    EXPECT_EQ(world.miniGame->Level(), 2);
    EXPECT_EQ(world.gate->Text(), "Level - 2");
    EXPECT_FLOAT_EQ(world.gate->FillTarget(), 0.5f);
    world.Step(120);
    EXPECT_NEAR(world.gate->FillAmount(), 0.5f, 1e-3f) << "the bar eases up to its target";

    // 150 + 2000 = 2150 lies past the threshold at 1000, so a single gain jumps from level 2 to
    // 11. The 100 that follow are dropped and the total stays 2150.
    world.miniGame->TryIncrementMiniGameXP(2000);
    EXPECT_EQ(world.miniGame->Level(), 11) << "one gain past the last threshold goes one higher";
    EXPECT_EQ(world.gate->Text(), "MAX");
    world.miniGame->TryIncrementMiniGameXP(100);
    EXPECT_EQ(world.miniGame->XpCurrent(), 2150) << "no experience counts at the top";
}

TEST(MiniGameBase, MaxLevelOfOneIgnoresEveryGain) {
    GateWorld world;
    // Set before Initialize, so the mini-game starts at its top level and 500 experience changes
    // neither the text nor the bar.
    world.configs.MiniGameMaxLevel = 1;
    world.miniGame->Initialize(nullptr);
    world.miniGame->TryIncrementMiniGameXP(500);
    EXPECT_EQ(world.miniGame->Level(), 1);
    EXPECT_EQ(world.gate->Text(), "Level - 1");
    EXPECT_FLOAT_EQ(world.gate->FillTarget(), 0.f);
}

TEST(MiniGameBase, AffectedRangeIncludesBothEnds) {
    GateWorld world;
    world.miniGame->Initialize(nullptr);
    // The affected range runs from the first argument to the second, 20 to 60. The play area runs
    // from the second to the third, 110 - 60 = 50.
    world.miniGame->Prepare(20.f, 60.f, 110.f);
    EXPECT_TRUE(world.miniGame->IsDistanceWithinAffectedRange(20.f));
    EXPECT_TRUE(world.miniGame->IsDistanceWithinAffectedRange(60.f)) << "the start of its own road";
    EXPECT_FALSE(world.miniGame->IsDistanceWithinAffectedRange(60.01f));
    EXPECT_FLOAT_EQ(world.miniGame->GamePlayAreaTotalLength(), 50.f);
}

}  // namespace minigamebase_test
