/*
 * Runs the game manager inside a small but complete game scene and checks what it makes the
 * wallet, levels, analytics, shader globals and time scale do. A test sets values on the scene's
 * configuration, builds the scene, steps frames and then calls or taps its way through the level
 * cycle. State changes are gathered in the scene as (from, to) pairs and compared with the
 * expected list, next to the sent events and the log. Some of the state is process-wide, so
 * start-up settings go in before the first frame and teardown is checked only after the scene's
 * block has closed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "../core/GameTestScene.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/DebugConsole.h"
#include "engine/render/GlobalShaderValues.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ConfigAsset.h"
#include "game/economy/IncomeData.h"
#include "game/economy/PlayerWallet.h"
#include "game/ending/HighScoreTracker.h"
#include "game/flow/GameManager.h"
#include "game/marketing/GameStatus.h"

namespace {

using gametest::GameScene;
using States = std::vector<std::pair<GameState, GameState>>;

// No test here sets -100, so an expected 0 or 0.6 has to come from the shader global itself and
// not from this second argument.
float Desaturation() {
    return engine::GlobalShaderValues::GetFloat("_BackgroundDesaturation", -100.f);
}

TEST(GameManagerStartUp, FirstFrameUsesTheLiveConfigurationMakesTheWalletAndEntersLoading) {
    GameScene game;
    // Set before the first frame because the wallet takes its opening amount from the
    // configuration when it is made in that frame.
    game.configs.StartingMoney = 70;
    game.Build();
    EXPECT_TRUE(game.states.empty()) << "start-up waits for the first frame";
    EXPECT_EQ(game.game->MainWallet(), nullptr);

    game.Step();
    EXPECT_EQ(GameConfigs::Instance, &game.configs) << "an existing live configuration is kept";
    ASSERT_NE(game.game->MainWallet(), nullptr);
    EXPECT_FLOAT_EQ(game.game->MainWallet()->CurrencyAmount(), 70.f);
    EXPECT_FALSE(engine::Input::MultiTouchEnabled());
    EXPECT_EQ(game.states, (States{{GameState::None, GameState::Loading}}));
    EXPECT_EQ(game.game->CurrentGameState(), GameState::Loading);
    EXPECT_FALSE(game.game->IsLoadingFinished());
    EXPECT_EQ(game.log.Count(engine::LogLevel::Error), 0u) << game.log.Text(engine::LogLevel::Error);
}

// The inner block exists so that the scene, and the manager with it, is destroyed before the last
// two checks look at the static pointers.
TEST(GameManagerStartUp, WithoutALiveConfigurationTheShippedAssetIsCopiedAndDroppedWithTheManager) {
    {
        GameScene game(2, /*useShippedConfigs=*/true);
        // Without this precondition the test could pass on a configuration left by another test
        // instead of the copied asset.
        ASSERT_EQ(GameConfigs::Instance, nullptr);
        game.Build();
        game.Step();
        ASSERT_NE(GameConfigs::Instance, nullptr);
        // The asset is loaded a second time as the reference, so the test keeps passing when the
        // shipped numbers are edited.
        const GameConfigs shipped = ConfigAsset::Load<GameConfigs>(GameConfigs::DefaultAssetPath);
        EXPECT_EQ(GameConfigs::Instance->StartingMoney, shipped.StartingMoney);
        EXPECT_EQ(GameConfigs::Instance->GunMaxRangeDistance, shipped.GunMaxRangeDistance);
        EXPECT_FLOAT_EQ(game.game->MainWallet()->CurrencyAmount(), static_cast<float>(shipped.StartingMoney));
        EXPECT_EQ(PlayerWallet::Main, game.game->MainWallet())
            << "the wallet is published for the road's money";
        EXPECT_EQ(game.log.Count(engine::LogLevel::Error), 0u) << "the shipped asset loads cleanly";
    }
    EXPECT_EQ(GameConfigs::Instance, nullptr) << "no dangling live configuration after the manager is gone";
    EXPECT_EQ(PlayerWallet::Main, nullptr) << "no dangling published wallet after the manager is gone";
}

// One step of the level cycle and what it must produce.
struct CycleStep {
    const char* action;
    std::function<void(GameScene&)> run;
    States states;  // raised by this step
    // The absolute index expected after the step, not a change, since all steps run on one scene
    // and build on each other.
    int linearLevelIndex;
};

// Follows two runs through one scene. The index moves only when the finish panels are done, 0 to 1
// and later 1 to 2; starting, stopping and retrying leave it alone. Being stopped at a block and
// reaching the end both lead to FinishSuccess, so the state alone does not tell how a run ended.
TEST(GameManagerCycle, StatesAndLevelIndexFollowTheLevelCycle) {
    const std::vector<CycleStep> steps = {
        {"start a run",
         [](GameScene& g) { g.game->StartGameplay(); },
         {{GameState::Menu, GameState::Gameplay}},
         0},
        {"stopped at a block",
         [](GameScene& g) { g.gameplay->FinishGameplay(false); },
         {{GameState::Gameplay, GameState::FinishSuccess}},
         0},
        {"finish panels done",
         [](GameScene& g) { g.game->FullyFinishGameplay(); },
         {{GameState::FinishSuccess, GameState::Menu}},
         1},
        {"retry from the menu",
         [](GameScene& g) { g.game->RetryGameplay(); },
         {{GameState::Menu, GameState::Menu}},
         1},
        {"start again",
         [](GameScene& g) { g.game->StartGameplay(); },
         {{GameState::Menu, GameState::Gameplay}},
         1},
        {"reached the end",
         [](GameScene& g) { g.gameplay->FinishGameplay(true); },
         {{GameState::Gameplay, GameState::FinishSuccess}},
         1},
        {"finish panels done",
         [](GameScene& g) { g.game->FullyFinishGameplay(); },
         {{GameState::FinishSuccess, GameState::Menu}},
         2},
    };

    GameScene game;
    game.StartToMenu();
    EXPECT_EQ(game.states,
              (States{{GameState::None, GameState::Loading}, {GameState::Loading, GameState::Menu}}));
    EXPECT_TRUE(game.game->IsLoadingFinished());
    ASSERT_NE(game.levels->CurrentRunnerLevelInstance(), nullptr);

    for (const CycleStep& step : steps) {
        SCOPED_TRACE(step.action);
        // Drops the earlier transitions so that the comparison sees only what this step raises.
        game.states.clear();
        step.run(game);
        // One frame runs before the comparison, so a stray second transition raised by the next
        // update would fail the step as well.
        game.Step();
        EXPECT_EQ(game.states, step.states);
        EXPECT_EQ(game.levels->LinearLevelIndex(), step.linearLevelIndex);
        EXPECT_NE(game.levels->CurrentRunnerLevelInstance(), nullptr) << "a level exists in every state";
    }
    EXPECT_EQ(game.log.Count(engine::LogLevel::Error), 0u) << game.log.Text(engine::LogLevel::Error);
}

// Checks the analytics side of one failed run. Linear index 0 is reported as readable level 1 with
// ID 101, and finishing moves both on to 2 and 102.
TEST(GameManagerCycle, MarketingSeesEachLevelEventWithTheReadableIndexAndId) {
    GameScene game;
    game.StartToMenu();
    auto* status = TavikGames::Marketing::MarketingManager::GameStatus();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->CurrentReadableLevelIndex(), 1);
    EXPECT_EQ(status->CurrentLevelUniqueID(), "101");

    std::vector<std::pair<TavikGames::Marketing::GameStatus::GameState, int>> seen;
    // Declared after the vector that the handler captures by reference, so the subscription is
    // destroyed first.
    const auto onCurrentGameStateChanged =
        status->OnCurrentGameStateChanged.Subscribe([&](TavikGames::Marketing::GameStatus::GameState state,
                                                        const TavikGames::Marketing::Parameters* parameters) {
            // Marks an event that carries no depth. It differs from every real depth index,
            // including 0 for the first row.
            int depth = -100;
            if (parameters)
                for (const auto& [key, value] : parameters->intVals)
                    if (key == "PreEndingBlockReadableIndex") depth = value;
            seen.emplace_back(state, depth);
        });
    // Stores a record of 4 so that the depth sent with the failure has a recognisable value.
    game.root->transform()
        .Find("HighScore")
        ->gameObject()
        .GetComponent<HighScoreTracker>()
        ->TryUpdateHighScore(4);

    // No frame is stepped between these calls, so all four events must be raised inside the calls
    // themselves.
    game.game->StartGameplay();
    game.gameplay->FinishGameplay(false);
    game.game->FullyFinishGameplay();

    using S = TavikGames::Marketing::GameStatus::GameState;
    // Marketing tells a stopped run apart as FinishFail although the game's own state is
    // FinishSuccess, and only that event carries the depth. Unload comes before Menu because the
    // played level goes before the next one is offered.
    EXPECT_EQ(seen, (std::vector<std::pair<S, int>>{
                        {S::Gameplay, -100}, {S::FinishFail, 4}, {S::Unload, -100}, {S::Menu, -100}}));
    EXPECT_EQ(status->CurrentReadableLevelIndex(), 2);
    EXPECT_EQ(status->CurrentLevelUniqueID(), "102");
    EXPECT_EQ(status->CurrentReadableLevelIndexForSession(), 2);

    const auto started = game.Sent("level_started");
    // Preparing the second level must not count as starting it, so exactly one event is expected,
    // and it names the level that was played.
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0]["level"], 1);
    EXPECT_EQ(started[0]["levelId"], "101");
}

// A button in the middle of the screen on an overlay canvas.
engine::Button* AddCentreButton(GameScene& game, int* clicks) {
    engine::GameObject* canvas = game.scene.CreateGameObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* buttonObject = game.scene.CreateGameObject("Start", &canvas->transform());
    engine::RectTransform& rect = engine::RectTransform::Of(*buttonObject);
    rect.SetAnchors(engine::Vec2(0.5f), engine::Vec2(0.5f));
    rect.SetSizeDelta({200.f, 100.f});
    buttonObject->AddComponent<engine::Image>();
    auto* button = buttonObject->AddComponent<engine::Button>();
    button->onClick.Subscribe(button, [clicks] { ++*clicks; });
    return button;
}

TEST(GameManagerTap, ATapStartsTheRunOnlyInTheMenuAndNotThroughAButton) {
    // Fixes the pixel coordinates used below: on 540 by 960 the centre, and so the button, is at
    // (270, 480).
    engine::Input::SetScreen(540, 960, 160.f);
    GameScene game;
    int clicks = 0;
    AddCentreButton(game, &clicks);
    game.Build();
    game.Step();

    // 280 pixels away from the centre, while half the button's height is 50, so this tap misses
    // the button and only the state can hold it back.
    engine::ScriptedInput::Tap({270.f, 200.f});
    game.Step(3);
    EXPECT_EQ(game.game->CurrentGameState(), GameState::Loading) << "taps before the menu are ignored";

    // Leaves loading by hand. Initialisation comes first, then the preparation that builds the
    // level and brings the game to the menu.
    game.game->InitializeAfterLoading();
    game.game->PrepareGameplay();
    engine::ScriptedInput::Tap({270.f, 480.f});
    game.Step(3);
    EXPECT_EQ(clicks, 1) << "the button gets its tap";
    EXPECT_EQ(game.game->CurrentGameState(), GameState::Menu) << "a tap on a button does not start the run";

    engine::ScriptedInput::Tap({270.f, 200.f});
    // A single frame, unlike the three given to the other taps, because the run has to start on
    // the press and not wait for the release.
    game.Step();
    EXPECT_EQ(game.game->CurrentGameState(), GameState::Gameplay) << "started in the frame of the press";
    EXPECT_TRUE(game.gameplay->IsActive());
    // Forgets the change from Menu to Gameplay, so that an empty list means the next tap did
    // nothing.
    game.states.clear();
    engine::ScriptedInput::Tap({270.f, 200.f});
    game.Step(3);
    EXPECT_TRUE(game.states.empty()) << "taps during the run start nothing";
}

// Counts writes to the shader globals through their version number: comparing values alone could
// not tell a skipped write from a repeated one.
TEST(GameManagerDesaturation, TheShaderGlobalIsSetOncePerChange) {
    GameScene game;
    game.configs.BackgroundDesaturation = 0.f;
    game.Build();
    game.Step();
    EXPECT_FLOAT_EQ(Desaturation(), 0.f) << "the first frame always sets it";
    uint64_t version = engine::GlobalShaderValues::Version();
    game.Step(3);
    EXPECT_EQ(engine::GlobalShaderValues::Version(), version) << "an unchanged value is not set again";

    game.configs.BackgroundDesaturation = 0.6f;
    game.Step();
    EXPECT_FLOAT_EQ(Desaturation(), 0.6f) << "reaches the global in the same frame";
    // Exactly one more than before, so the new value was written once and no other global was
    // touched in that frame.
    EXPECT_EQ(engine::GlobalShaderValues::Version(), version + 1);
    version = engine::GlobalShaderValues::Version();
    game.configs.BackgroundDesaturation = 0.6f;
    game.Step(2);
    EXPECT_EQ(engine::GlobalShaderValues::Version(), version) << "writing the same value again sets nothing";

    // The shader global is not part of the scene, so quitting has to put the 0.6 back to 0.
    game.game->OnApplicationQuit();
    EXPECT_FLOAT_EQ(Desaturation(), 0.f);
}

// Amount and balance are truncated separately. A gain of 12.9 is sent as 12 with a balance of 12;
// later 3.75 is sent as 3, and after paying 2 the balance of 1.75 is sent as 1.
TEST(GameManagerTransactions, MoneyWithASourceIsReportedTruncatedAndMoneyWithoutOneIsNot) {
    GameScene game;
    game.StartToMenu();
    PlayerWallet& wallet = *game.game->MainWallet();
    wallet.AddCurrency(IncomeData("breakable_reward", 12.9f, false));
    wallet.AddCurrency(IncomeData("", 5.f, false));
    // Throws away the 17.9 gathered so far, which makes the later balances easy to follow, and
    // must itself send nothing.
    wallet.SetExactCurrency(0.f);
    wallet.AddCurrency(IncomeData("finish_bonus", 3.75f, false));
    ASSERT_TRUE(wallet.TryPurchase(2, "RateUpgradeItem"));

    const auto sent = game.Sent("transaction");
    ASSERT_EQ(sent.size(), 3u) << "changes with an empty source are not reported";
    EXPECT_EQ(sent[0]["type"], "money");
    EXPECT_EQ(sent[0]["source"], "breakable_reward");
    EXPECT_EQ(sent[0]["amount"], 12);
    EXPECT_EQ(sent[0]["finalAmount"], 12);
    EXPECT_EQ(sent[0]["level"], 1);
    EXPECT_EQ(sent[1]["amount"], 3);
    EXPECT_EQ(sent[2]["source"], "RateUpgradeItem");
    EXPECT_EQ(sent[2]["amount"], -2) << "spending is negative, truncated toward zero";
    EXPECT_EQ(sent[2]["finalAmount"], 1);
}

struct RemoteCase {
    // Becomes part of the generated test name, so it may hold only letters, digits and underscores
    // and must be unique in the table.
    const char* name;
    bool disableRemoteConfig;
    bool alreadyApplied;
    int expectedStartingMoney;
};
// GoogleTest finds this overload by argument type and prints the case name in failures; without it
// the struct would be shown as raw bytes.
void PrintTo(const RemoteCase& c, std::ostream* os) {
    *os << c.name;
}

class GameManagerRemoteConfig : public ::testing::TestWithParam<RemoteCase> {};

TEST_P(GameManagerRemoteConfig, AppliedOnceAfterLoadingUnlessSwitchedOff) {
    const RemoteCase& c = GetParam();
    GameScene game;
    // The remote values are in place before the scene is built, so the outcome depends only on the
    // two switches of the case.
    engine::PlatformServices::RemoteConfig().LoadFromJson(
        {{"StartingMoney", 999}, {"BackgroundDesaturation", 0.25}}, "test");
    game.configs.StartingMoney = 10;
    // Applying a service without values leaves the money at 10 but uses up the one application, so
    // the later attempt must not bring in 999.
    if (c.alreadyApplied) game.configs.ApplyRemoteConfig(engine::RemoteConfigService());
    game.Build();
    // The flag lives on the manager, which exists only after the build, and it has to be set
    // before initialisation reads it.
    game.game->disableRemoteConfig = c.disableRemoteConfig;
    game.Step();
    game.game->InitializeAfterLoading();
    EXPECT_EQ(game.configs.StartingMoney, c.expectedStartingMoney);
    // Start-up must finish in all three cases, whether or not the remote values were taken.
    EXPECT_TRUE(game.gameplay->IsInitialized());
    EXPECT_TRUE(TavikGames::Marketing::MarketingManager::Instance->IsInitialized());
}

INSTANTIATE_TEST_SUITE_P(Cases, GameManagerRemoteConfig,
                         ::testing::Values(RemoteCase{"applied", false, false, 999},
                                           RemoteCase{"disabled", true, false, 10},
                                           RemoteCase{"alreadyApplied", false, true, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GameManagerSaveReset, DeletesEveryStoredKey) {
    GameScene game;
    game.StartToMenu();
    // Puts a non-zero index in storage, so that reading 0 after the reset proves the old value is
    // neither stored nor remembered.
    game.levels->SetLinearLevelIndex(6);
    engine::Prefs::SetInt("IsSoundEnabled", 0);
    game.game->ResetSaveData();
    EXPECT_FALSE(engine::Prefs::HasKey("LinearLevelIndex"));
    EXPECT_FALSE(engine::Prefs::HasKey("IsSoundEnabled"));
    EXPECT_FALSE(engine::Prefs::HasKey("MainWallet"));
    EXPECT_EQ(game.levels->LinearLevelIndex(), 0);
}

struct ConsoleCase {
    const char* name;
    bool enableDebugConsole;
    // Time scale expected after the panel is asked for: 0 when the console is enabled, and still 1
    // when it is not, since the request then has no effect.
    float timeScaleWithPanelAsked;
};
void PrintTo(const ConsoleCase& c, std::ostream* os) {
    *os << c.name;
}

class GameManagerDebugConsole : public ::testing::TestWithParam<ConsoleCase> {};

// The console is one instance for the whole process and outlives the scene, so the test holds a
// reference to it across the scene's block.
TEST_P(GameManagerDebugConsole, TheConsoleOpensOnlyWhenConfiguredAndItsPanelStopsGameTime) {
    const ConsoleCase& c = GetParam();
    engine::DebugConsole& console = engine::DebugConsole::Instance();
    {
        GameScene game;
        game.configs.EnableDebugConsole = c.enableDebugConsole;
        game.StartToMenu();
        EXPECT_EQ(console.IsEnabled(), c.enableDebugConsole);
        EXPECT_EQ(console.IsTriggerEnabled(), c.enableDebugConsole);
        EXPECT_EQ(console.AreErrorNotificationsEnabled(), c.enableDebugConsole);
        console.SetPanelVisible(true);
        EXPECT_EQ(engine::Time::TimeScale(), c.timeScaleWithPanelAsked);
        console.SetPanelVisible(false);
        EXPECT_EQ(engine::Time::TimeScale(), 1.f);
    }
    // Puts the console's switches back by hand, because destroying the scene does not reset an
    // object it does not own.
    console.SetEnabled(false);
    console.SetTriggerEnabled(false);
    console.SetErrorNotificationsEnabled(false);
    console.SetPanelVisible(true);
    EXPECT_EQ(engine::Time::TimeScale(), 1.f) << "a destroyed manager no longer listens";
}

INSTANTIATE_TEST_SUITE_P(Cases, GameManagerDebugConsole,
                         ::testing::Values(ConsoleCase{"Enabled", true, 0.f},
                                           ConsoleCase{"Disabled", false, 1.f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
