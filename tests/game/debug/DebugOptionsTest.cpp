/*
 * Drives the game's debug options by name through the debug console and checks what they change in
 * a running scene. One fixture stops in the menu and covers upgrades, level jumps, money, save
 * data and plain float fields. The other builds a single known level and starts a run, because
 * mini-game XP and teleports need a road and a player on it. Both register the options on the
 * shared console after the scene has started and clear that console afterwards. Effects are mostly
 * read from the game objects themselves, so an option wired to the wrong target fails.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/TemplateLibrary.h"
#include "engine/platform/DebugConsole.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/core/GameTestScene.h"
#include "game/debug/DebugOptions.h"
#include "game/economy/IncomeUpgradeItem.h"
#include "game/economy/PlayerWallet.h"
#include "game/economy/PowerUpgradeItem.h"
#include "game/economy/RangeUpgradeItem.h"
#include "game/economy/RateUpgradeItem.h"
#include "game/ending/PreEndingSplineRoad.h"
#include "game/flow/LevelManager.h"
#include "game/player/MainPlayerController.h"
#include "game/runner/CameraController.h"
#include "game/runner/EndingAreaBase.h"
#include "game/runner/MiniGameBase.h"
#include "game/runner/RoadManager.h"
#include "game/runner/RunnerFollowerBase.h"
#include "game/runner/RunnerLevel.h"
#include "support/LevelJson.h"

namespace {

// The game in its menu with the options listed in the console the game uses.
class DebugOptionsTest : public ::testing::Test {
protected:
    gametest::GameScene world{6};
    // The console is one shared instance that outlives the fixture, so whatever a test leaves in
    // it would reach the next one.
    engine::DebugConsole& console = engine::DebugConsole::Instance();

    // The options are registered only after the scene has reached its menu. A failed assertion
    // here makes GoogleTest skip the test body, so tests can use the options pointer without
    // checking it.
    void SetUp() override {
        world.StartToMenu();
        DebugOptions::OnStartup(console);
        options = DebugOptions::Current();
        ASSERT_NE(options, nullptr);
    }
    // Hiding the panel matters as much as clearing the options: a panel left open would let a
    // later test lower upgrade levels where it expects the change to be ignored.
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

// The whole vectors are compared, so an added, missing, renamed or moved category fails, not just
// a wrong count.
TEST_F(DebugOptionsTest, ListsEveryCategoryInOrder) {
    const std::vector<std::string> expected{"Main Controls",          "Level",  "Mini Game",
                                            "Teleportation",          "Cheats", "Upgrades",
                                            "Gameplay - Main Player", "Camera"};
    EXPECT_EQ(console.Categories(), expected);
    EXPECT_EQ(console.Find("Current"), nullptr) << "the instance itself is no option";
}

// The first set, from level 1 to 3, happens before the subscription and is not counted. Going from
// 3 to 6 must then announce levels 4, 5 and 6, which gives three events; a direct jump to 6 would
// give only one.
TEST_F(DebugOptionsTest, RaisingAnUpgradeLevelRaisesEachLevelInTurn) {
    ASSERT_TRUE(console.SetInt("SetPowerUpgradeLevel", 3));
    int raised = 0;
    const engine::Subscription counting =
        Power().OnUpgraded.Subscribe([&](UpgradeItemBase&, int) { ++raised; });
    ASSERT_TRUE(console.SetInt("SetPowerUpgradeLevel", 6));
    EXPECT_EQ(raised, 3);
    EXPECT_EQ(console.GetInt("SetPowerUpgradeLevel"), 6);
}

// Guards against two options sharing an item. Levels 2, 3, 4 and 5 are given out in turn, and
// after each set the other three items must still read 1.
TEST_F(DebugOptionsTest, EachUpgradeOptionSetsItsOwnItem) {
    const UpgradesController& upgrades = *world.gameplay->upgradesController;
    struct Case {
        const char* option;
        const UpgradeItemBase* item;
    };
    const Case cases[] = {
        {"SetPowerUpgradeLevel", upgrades.GetUpgradeItem<PowerUpgradeItem>()},
        {"SetRateUpgradeLevel", upgrades.GetUpgradeItem<RateUpgradeItem>()},
        {"SetRangeUpgradeLevel", upgrades.GetUpgradeItem<RangeUpgradeItem>()},
        {"SetIncomeUpgradeLevel", upgrades.GetUpgradeItem<IncomeUpgradeItem>()},
    };
    int level = 2;
    for (const Case& c : cases) {
        ASSERT_NE(c.item, nullptr) << c.option;
        ASSERT_TRUE(console.SetInt(c.option, level));
        // The option names are compared as pointers, which works because both sides come from the
        // same array: a case equals only itself.
        for (const Case& other : cases)
            EXPECT_EQ(other.item->ReadableLevelIndex(), other.option == c.option ? level : 1)
                << other.option << " after " << c.option;
        // The item goes back to level 1 before the next round, since that round expects 1 from
        // every item but its own. The panel is closed again so that the next raise is tested
        // without it.
        console.SetEnabled(true);
        console.SetPanelVisible(true);
        console.SetInt(c.option, 1);  // lowering needs the open panel
        console.SetPanelVisible(false);
        ++level;
    }
}

// With the panel closed, setting 2 on an item at level 4 leaves it at 4. With it open, setting 0
// brings the item down to 1, the lowest level. The results of these SetInt calls are not checked,
// only the level.
TEST_F(DebugOptionsTest, LoweringAnUpgradeLevelWorksOnlyWithThePanelOpen) {
    ASSERT_TRUE(console.SetInt("SetPowerUpgradeLevel", 4));
    console.SetInt("SetPowerUpgradeLevel", 2);
    EXPECT_EQ(Power().ReadableLevelIndex(), 4) << "a closed panel keeps the level";
    console.SetEnabled(true);
    console.SetPanelVisible(true);
    console.SetInt("SetPowerUpgradeLevel", 0);
    EXPECT_EQ(Power().ReadableLevelIndex(), 1) << "below 2 counts as 1";
}

// The option counts levels from 1 while the level manager counts from 0, so 5 is stored as index 4
// and read back as 5. Values below 1 have no index and leave the stored one alone.
TEST_F(DebugOptionsTest, JumpToLevelStoresTheIndexAndRebuildsTheLevel) {
    // Kept only to compare addresses. The jump replaces the level, so this pointer must not be
    // dereferenced afterwards.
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

TEST_F(DebugOptionsTest, ReloadRebuildsTheSameLevelAndResetClearsTheSave) {
    // Retrying after the index is set brings the running level in line with index 3 before its
    // address is noted. The reload then has to change the instance and nothing else.
    world.levels->SetLinearLevelIndex(3);
    world.game->RetryGameplay();
    const RunnerLevel* before = world.levels->CurrentRunnerLevelInstance();
    ASSERT_TRUE(console.Invoke("ReloadCurrentLevel"));
    EXPECT_NE(world.levels->CurrentRunnerLevelInstance(), before);
    EXPECT_EQ(world.levels->LinearLevelIndex(), 3);

    ASSERT_TRUE(console.Invoke("HardRestart"));
    EXPECT_EQ(world.levels->LinearLevelIndex(), 3) << "a hard restart changes nothing";
    // Resetting removes the stored key as well, and with no key the level index reads as 0.
    ASSERT_TRUE(console.Invoke("ResetSaveData"));
    EXPECT_FALSE(engine::Prefs::HasKey("LinearLevelIndex"));
    EXPECT_EQ(world.levels->LinearLevelIndex(), 0);
}

// Both checks measure from the same starting balance, so it may be any amount: 5,000 first, then
// 5,000 + 500,000 = 505,000.
TEST_F(DebugOptionsTest, AddMoneyPaysIntoTheMainWallet) {
    const float before = PlayerWallet::Main->CurrencyAmount();
    ASSERT_TRUE(console.Invoke("AddMoney_5K"));
    EXPECT_FLOAT_EQ(PlayerWallet::Main->CurrencyAmount() - before, 5000.f);
    ASSERT_TRUE(console.Invoke("AddMoney_500K"));
    EXPECT_FLOAT_EQ(PlayerWallet::Main->CurrencyAmount() - before, 505000.f);
}

// Pairs a console option with a value and a way to read the real field. The reader is a plain
// function pointer, so its lambdas cannot capture anything and get the scene as an argument.
struct FloatFieldCase {
    const char* option;
    float value;
    float (*read)(const gametest::GameScene&);
};

class DebugOptionsFloatTest : public DebugOptionsTest,
                              public ::testing::WithParamInterface<FloatFieldCase> {};

// The field is read directly as well as through the console. A getter and setter that agreed with
// each other but used the wrong field would pass the console check alone.
TEST_P(DebugOptionsFloatTest, WritesTheFieldItNames) {
    const FloatFieldCase& c = GetParam();
    ASSERT_TRUE(console.SetFloat(c.option, c.value));
    EXPECT_FLOAT_EQ(c.read(world), c.value);
    EXPECT_EQ(console.GetFloat(c.option), c.value);
}

const CameraController& Camera(const gametest::GameScene& w) {
    return *w.gameplay->cameraController;
}

// The option name becomes part of the test name, so it must be unique in this list and hold only
// letters, digits and underscores. The written values all differ from one another.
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

// A value above the range is still accepted by the console but cut to the upper limit: 140 is
// stored as 100.
TEST_F(DebugOptionsTest, PositionClampFactorStaysInItsRange) {
    ASSERT_TRUE(console.SetInt("PositionClampFactor", 140));
    EXPECT_EQ(world.gameplay->cameraController->positionClampFactor, 100);
}

// A refresh announces one name per property, starting with the instance and then the level jump.
// Force-applying runs the setters with the values already in place, so the level is rebuilt while
// its index stays at 2.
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

// One level: a straight of 40, the dice-throw mini-game, the pre-ending road and the ending, with the
// player running on it.
class DebugOptionsOnARoadTest : public ::testing::Test {
protected:
    gametest::GameScene world{1};
    engine::DebugConsole& console = engine::DebugConsole::Instance();

    // The level template is added before the scene starts, so the level that gets built has these
    // four pieces in this order. Gameplay is started and stepped once before the level, mini-game
    // and follower are looked up.
    void SetUp() override {
        // Inside the lambda the name piece means the template path, not the lambda itself.
        auto piece = [](const char* piece, const char* name) {
            return nlohmann::json{{"template", piece}, {"name", name}};
        };
        engine::TemplateLibrary::Default().Add(
            "test/Level0",
            support::LevelTemplate(
                {piece("pieces/Straight40", "Start"), piece("minigame/DiceThrowRoad", "DiceThrow"),
                 piece("pieces/PreEndingRoad", "PreEnding"), piece("pieces/CenteredEnding", "Ending")}));
        world.StartToMenu();
        world.game->StartGameplay();
        world.Step();
        DebugOptions::OnStartup(console);
        level = world.levels->CurrentRunnerLevelInstance();
        ASSERT_NE(level, nullptr);
        // Asserted before the list is used, because taking the front of an empty list is
        // undefined.
        ASSERT_EQ(level->AllMiniGames().size(), 1u);
        miniGame = level->AllMiniGames().front().Get();
        follower = world.gameplay->MainPlayerController()->runnerFollower.Get();
        ASSERT_NE(follower, nullptr);
    }
    // Clearing is enough here, since no test on this fixture enables the console or opens its
    // panel.
    void TearDown() override { console.Clear(); }

    // Where a road of the level starts along the whole chain.
    float StartOf(const RoadBase* road) const {
        float start = 0.f, end = 0.f;
        // A helper that returns a value cannot use a fatal assertion, so a failed lookup is
        // recorded and the test goes on.
        EXPECT_TRUE(level->roadManager->GetStartEndDistanceForRoad(road, start, end));
        return start;
    }

    // These pointers own nothing. They refer to the level and player found in SetUp, and the level
    // one is stale once the level is rebuilt.
    RunnerLevel* level = nullptr;
    MiniGameBase* miniGame = nullptr;
    RunnerFollowerBase* follower = nullptr;
};

// XP is a running total that levelling up does not use up: after 5,000 points the level has risen
// and the total still reads 5,000. A further 500,000 takes the mini-game to its last level.
TEST_F(DebugOptionsOnARoadTest, AddingXPRaisesTheMiniGamesLevel) {
    ASSERT_EQ(miniGame->Level(), 1);
    ASSERT_TRUE(console.Invoke("AddXPToMiniGames_5K"));
    EXPECT_EQ(miniGame->XpCurrent(), 5000);
    EXPECT_GT(miniGame->Level(), 1);
    ASSERT_TRUE(console.Invoke("AddXPToMiniGames_500K"));
    EXPECT_TRUE(miniGame->IsLevelMaxed());
}

TEST_F(DebugOptionsOnARoadTest, TeleportsPutThePlayerBeforeEachStretch) {
    const float preEnding = StartOf(level->roadManager->PreEndingRoad());
    const float ending = StartOf(level->roadManager->EndingRoad());
    struct Case {
        const char* option;
        float from;
        bool moves;
        float to;  // on the centre line
    };
    const Case cases[] = {
        {"TeleportToNextMiniGame", 10.f, true, miniGame->GameAreaStartDistance() - 5.f},
        {"TeleportToPreEnding", 10.f, true, preEnding - 5.f},
        {"TeleportToEnding", 10.f, true, ending - 1.f},
        // Past the mini-game's range the mini-game teleport does nothing.
        {"TeleportToNextMiniGame", preEnding + 1.f, false, 0.f},
    };
    // A live reference: reading the position again after the teleport gives the new one, while the
    // position saved in the loop is a copy.
    const engine::Transform& camera = world.gameplay->cameraController->transform();
    for (const Case& c : cases) {
        follower->TeleportToPosition(c.from, 0.5f);
        // Lets the scene handle the starting position first, so that the values saved below differ
        // later only because of the option.
        world.Step();
        const float distanceBefore = follower->ActiveRoadDistance();
        const engine::Vec3 cameraBefore = camera.Position();
        ASSERT_TRUE(console.Invoke(c.option));
        EXPECT_NEAR(follower->ActiveRoadDistance(), c.moves ? c.to : distanceBefore, 1e-3f)
            << c.option << " from " << c.from;
        EXPECT_NEAR(follower->ActiveRoadOffset(), c.moves ? 0.f : 0.5f, 1e-4f)
            << c.option << " from " << c.from;
        EXPECT_EQ(camera.Position() != cameraBefore, c.moves)
            << c.option << ": the camera snaps to a teleported player at once, and only then";
    }
}

}  // namespace
