#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/DebugConsole.h"
#include "game/core/GameTestScene.h"
#include "game/debug/DebugOptions.h"
#include "game/economy/PlayerWallet.h"
#include "game/economy/PowerUpgradeItem.h"
#include "game/flow/LevelManager.h"
#include "game/runner/CameraController.h"

namespace {

// The game in its menu with the options listed in the console the game uses.
class DebugOptionsTest : public ::testing::Test {
protected:
    gametest::GameScene world{6};
    engine::DebugConsole& console = engine::DebugConsole::Instance();

    void SetUp() override {
        world.StartToMenu();
        DebugOptions::OnStartup(console);
        options = DebugOptions::Current();
        ASSERT_NE(options, nullptr);
    }
    void TearDown() override {
        console.SetPanelVisible(false);
        console.SetEnabled(false);
        console.Clear();
    }
    PowerUpgradeItem& Power() const {
        return *world.gameplay->upgradesController->GetUpgradeItem<PowerUpgradeItem>();
    }

    DebugOptions* options = nullptr;
};

TEST_F(DebugOptionsTest, ListsEveryCategoryInOrder) {
    const std::vector<std::string> expected{
        "Main Controls", "Level", "Teleportation", "Cheats", "Upgrades", "Gameplay - Main Player", "Camera"};
    EXPECT_EQ(console.Categories(), expected);
    EXPECT_EQ(console.Find("Current"), nullptr) << "the instance itself is no option";
}

TEST_F(DebugOptionsTest, RaisingAnUpgradeLevelRaisesEachLevelInTurn) {
    ASSERT_TRUE(console.SetInt("SetPowerUpgradeLevel", 3));
    int raised = 0;
    const engine::Subscription counting =
        Power().OnUpgraded.Subscribe([&](UpgradeItemBase&, int) { ++raised; });
    ASSERT_TRUE(console.SetInt("SetPowerUpgradeLevel", 6));
    EXPECT_EQ(raised, 3);
    EXPECT_EQ(console.GetInt("SetPowerUpgradeLevel"), 6);
}

TEST_F(DebugOptionsTest, LoweringAnUpgradeLevelWorksOnlyWithThePanelOpen) {
    ASSERT_TRUE(console.SetInt("SetPowerUpgradeLevel", 4));
    console.SetInt("SetPowerUpgradeLevel", 2);
    EXPECT_EQ(Power().ReadableLevelIndex(), 4) << "a closed panel keeps the level";
    console.SetEnabled(true);
    console.SetPanelVisible(true);
    console.SetInt("SetPowerUpgradeLevel", 0);
    EXPECT_EQ(Power().ReadableLevelIndex(), 1) << "below 2 counts as 1";
}

TEST_F(DebugOptionsTest, JumpToLevelStoresTheIndexAndRebuildsTheLevel) {
    const RunnerLevel* before = world.levels->CurrentRunnerLevelInstance();
    ASSERT_TRUE(console.SetInt("JumpToLevel", 5));
    EXPECT_EQ(world.levels->LinearLevelIndex(), 4);
    EXPECT_NE(world.levels->CurrentRunnerLevelInstance(), before);
    EXPECT_EQ(console.GetInt("JumpToLevel"), 5);
    for (int ignored : {0, -3}) {
        console.SetInt("JumpToLevel", ignored);
        EXPECT_EQ(world.levels->LinearLevelIndex(), 4) << ignored << " is ignored";
    }
}

TEST_F(DebugOptionsTest, AddMoneyPaysIntoTheMainWallet) {
    const float before = PlayerWallet::Main->CurrencyAmount();
    ASSERT_TRUE(console.Invoke("AddMoney_5K"));
    EXPECT_FLOAT_EQ(PlayerWallet::Main->CurrencyAmount() - before, 5000.f);
    ASSERT_TRUE(console.Invoke("AddMoney_500K"));
    EXPECT_FLOAT_EQ(PlayerWallet::Main->CurrencyAmount() - before, 505000.f);
}

struct FloatFieldCase {
    const char* option;
    float value;
    float (*read)(const gametest::GameScene&);
};

class DebugOptionsFloatTest : public DebugOptionsTest,
                              public ::testing::WithParamInterface<FloatFieldCase> {};

TEST_P(DebugOptionsFloatTest, WritesTheFieldItNames) {
    const FloatFieldCase& c = GetParam();
    ASSERT_TRUE(console.SetFloat(c.option, c.value));
    EXPECT_FLOAT_EQ(c.read(world), c.value);
    EXPECT_EQ(console.GetFloat(c.option), c.value);
}

const CameraController& Camera(const gametest::GameScene& w) {
    return *w.gameplay->cameraController;
}

INSTANTIATE_TEST_SUITE_P(
    Fields, DebugOptionsFloatTest,
    ::testing::Values(
        FloatFieldCase{
            "MainPlayerRunnerForwardSpeed", 11.f,
            [](const gametest::GameScene&) { return GameConfigs::Instance->MainPlayerRunnerForwardSpeed; }},
        FloatFieldCase{
            "MainPlayerInputRadiusInInch", 1.5f,
            [](const gametest::GameScene&) { return GameConfigs::Instance->MainPlayerInputRadiusInInch; }},
        FloatFieldCase{"Distance", 9.f, [](const gametest::GameScene& w) { return Camera(w).distance; }},
        FloatFieldCase{"Height", 3.f, [](const gametest::GameScene& w) { return Camera(w).height; }},
        FloatFieldCase{"PanAngle", 12.f, [](const gametest::GameScene& w) { return Camera(w).panAngle; }},
        FloatFieldCase{"TiltAngle", 30.f, [](const gametest::GameScene& w) { return Camera(w).tiltAngle; }},
        FloatFieldCase{"ShakeAmount", 0.2f,
                       [](const gametest::GameScene& w) { return Camera(w).shakeAmount; }},
        FloatFieldCase{"ShakeDuration", 2.f,
                       [](const gametest::GameScene& w) { return Camera(w).shakeDuration; }}),
    [](const auto& info) { return std::string(info.param.option); });

TEST_F(DebugOptionsTest, PositionClampFactorStaysInItsRange) {
    ASSERT_TRUE(console.SetInt("PositionClampFactor", 140));
    EXPECT_EQ(world.gameplay->cameraController->positionClampFactor, 100);
}

TEST_F(DebugOptionsTest, RefreshNamesEveryPropertyAndForceApplySkipsTheInstance) {
    std::vector<std::string> named;
    const engine::Subscription listening = options->PropertyChanged.Subscribe(
        [&](const DebugOptions*, const std::string& name) { named.push_back(name); });
    options->RefreshAll();
    ASSERT_EQ(named.size(), DebugOptions::Properties().size());
    EXPECT_EQ(named.front(), "Current");
    EXPECT_EQ(named[1], "JumpToLevel");

    world.levels->SetLinearLevelIndex(2);
    const RunnerLevel* before = world.levels->CurrentRunnerLevelInstance();
    options->ForceApplySetMethods();
    EXPECT_NE(world.levels->CurrentRunnerLevelInstance(), before) << "JumpToLevel's setter reloads the level";
    EXPECT_EQ(world.levels->LinearLevelIndex(), 2);
}

}  // namespace
