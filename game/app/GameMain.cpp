/*
 * Runs one game session inside the application. Start builds the main scene, finds the game
 * manager and subscribes to state changes, the end of gameplay and quitting; from then on the work
 * happens in those handlers. They fill one shared record, current_, in stages: entering Gameplay
 * resets it and notes the level, the upgrades and the counter baselines, the end of gameplay adds
 * the results, and the step from FinishSuccess to Menu adds the balance and stores it. A run that
 * the bot timed out is stored as soon as gameplay ends.
 */
#include "game/app/GameMain.h"

#include <cstdio>

#include "engine/app/Application.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TemplateLibrary.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsClasses.h"
#include "engine/platform/DebugConsole.h"
#include "engine/render/RenderClasses.h"
#include "engine/ui/UIClasses.h"
#include "game/app/AutoplayBot.h"
#include "game/app/GameClasses.h"
#include "game/app/GameStateHash.h"
#include "game/debug/DebugOptions.h"
#include "game/economy/PlayerWallet.h"
#include "game/economy/UpgradesController.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/flow/LevelManager.h"
#include "game/minigame/DiceThrowMiniGame.h"
#include "game/player/MainPlayerController.h"
#include "game/player/PlayerDiceManager.h"
#include "game/player/ProjectileThrower.h"
#include "game/runner/RunnerLevel.h"
#include "game/support/AudioManager.h"
#include "game/support/FadingNotificationCreator.h"
#include "game/support/GameIcons.h"
#include "game/track/MathGateLayerObjectContainer.h"
#include "game/ui/UISprites.h"

GameMain::GameMain(engine::Application& app) : app_(app) {}

GameMain::~GameMain() = default;

void GameMain::RegisterClasses() {
    // The function-local static runs its initializer on the first call only, so a second GameMain
    // in the same process does not register the classes and icons again.
    static const bool registered = [] {
        engine::ClassRegistry& registry = engine::ClassRegistry::Instance();
        engine::RegisterPhysicsClasses(registry);
        engine::RegisterRenderClasses(registry);
        engine::RegisterUIClasses(registry);
        RegisterGameClasses(registry);
        // Before anything looks an icon up, so the game's icons take the first numbers.
        GameIcons::RegisterAll();
        return true;
    }();
    (void)registered;
}

// Both failures return before any subscription is made, so a GameMain that did not start has no
// handlers attached. RunGame turns the false into exit code 2.
bool GameMain::Start() {
    RegisterClasses();
    UISprites::RegisterAll();
    engine::Scene& scene = app_.scene();
    engine::GameObject* root = engine::TemplateLibrary::Default().Instantiate(MainSceneTemplate, scene);
    if (!root) {
        engine::LogError("The main scene \"", MainSceneTemplate,
                         "\" could not be built; the game cannot start");
        return false;
    }
    gameManager_ = root->GetComponentInChildren<GameManager>(true);
    if (!gameManager_) {
        engine::LogError("The main scene has no game manager; the game cannot start");
        return false;
    }
    gameplayController_ = gameManager_->gameplayController;
    // The callbacks here and below capture this, so the object must stay at its address while they
    // are subscribed; the deleted copy operations help to keep it so.
    stateSubscription_ =
        gameManager_->OnGameStateChanged.Subscribe([this](GameState oldState, GameState newState) {
            GameManager_OnGameStateChanged(oldState, newState);
        });
    // A missing gameplay controller does not stop the start, but then ReadRunResult is never
    // called and the records keep their default results, with success false.
    if (gameplayController_)
        finishedSubscription_ = gameplayController_->OnGameplayFinished.Subscribe(
            [this](bool success) { GameplayController_OnGameplayFinished(success); });

    quitSubscription_ = app_.OnQuit.Subscribe([this] { Checkpoint("quit"); });

    const engine::AppOptions& options = app_.Options();
    DebugOptions::OnStartup();
    if (options.debugConsole) GameManager::EnableDebugConsole();
    if (options.openDebugConsole) engine::DebugConsole::Instance().SetPanelVisible(true);
    printLines_ = options.headless || options.autoplay;
    // Without autoplay bot_ stays null, and the code that reads it leaves the bonus, ad and offer
    // fields at their defaults.
    if (options.autoplay) bot_ = scene.CreateGameObject("AutoplayBot")->AddComponent<AutoplayBot>();
    return true;
}

void GameMain::Checkpoint(std::string_view event) {
    app_.Checkpoint(engine::Concat(
        event, " hash ",
        GameStateHash::Of(gameplayController_.Get(), gameManager_ ? gameManager_->MainWallet() : nullptr)));
}

void GameMain::GameManager_OnGameStateChanged(GameState oldState, GameState newState) {
    // A checkpoint hashes the whole described state, including every stored key, so the guard
    // spares ordinary runs that work at each state change.
    if (app_.IsRecordingOrReplaying())
        Checkpoint(engine::Concat("state ", static_cast<int>(oldState), "->", static_cast<int>(newState)));
    if (newState == GameState::Gameplay) {
        // A fresh record on each entry into Gameplay clears the last level's values, which matters
        // because ReadRunResult can return early and leave fields untouched. A run that is neither
        // completed nor timed out is dropped here, unrecorded.
        current_ = LevelRecord{};
        if (LevelManager* levels = LevelManager::Instance()) {
            current_.linearLevelIndex = levels->LinearLevelIndex();
            current_.levelID = levels->CurrentLevelUniqueID();
        }
        if (const UpgradesController* upgrades =
                gameplayController_ ? gameplayController_->upgradesController.Get() : nullptr)
            for (const auto& item : upgrades->AllUpgradeItems()) {
                // Upgrades at levels 2 and 1 give a total of 3, while the pairs keep the levels
                // apart.
                current_.upgrades += item->LinearLevel();
                current_.upgradeLevels.emplace_back(item->Key(), item->LinearLevel());
            }
        // Starting points for the differences taken when the run ends and when the level is
        // recorded.
        runStartGameTime_ = engine::Time::GameTime();
        soundsAtRunStart_ = PlayedSoundCount();
        notesAtRunStart_ = ShownNotificationCount();
        return;
    }
    // A level counts once its finish screens are through and the next one waits in the menu.
    if (oldState != GameState::FinishSuccess || newState != GameState::Menu) return;
    if (const PlayerWallet* wallet = gameManager_ ? gameManager_->MainWallet() : nullptr)
        current_.balance = wallet->CurrencyAmount();
    RecordFinishedLevel();
    // Zero or a negative number means no limit. With a limit of 2, the second stored record asks
    // the application to quit with code 0.
    const int wanted = app_.Options().levels;
    if (wanted > 0 && static_cast<int>(finishedLevels_.size()) >= wanted) app_.RequestQuit(0);
}

// Reached from the return to the menu and from a timed-out run. The record is stored before the
// event is raised, so a listener that looks at FinishedLevels already finds it there.
void GameMain::RecordFinishedLevel() {
    if (bot_) {
        current_.bonus = bot_->BonusOutcome();
        current_.ads = bot_->AdsShown();
        current_.offersClaimed = bot_->OffersClaimed();
        current_.offersShown = bot_->OffersShown();
    }
    // The counters are running totals: 100 sounds at the start of the run and 240 now give 140 for
    // this level.
    current_.sounds = PlayedSoundCount() - soundsAtRunStart_;
    current_.notes = ShownNotificationCount() - notesAtRunStart_;
    current_.stateHash =
        GameStateHash::Of(gameplayController_.Get(), gameManager_ ? gameManager_->MainWallet() : nullptr);
    app_.Checkpoint(engine::Concat("level ", current_.linearLevelIndex, " hash ", current_.stateHash));
    finishedLevels_.push_back(current_);
    OnLevelRecorded.Raise(current_);
    if (printLines_) {
        std::fputs((FormatLevelLine(current_) + "\n").c_str(), stdout);
        // Output to a pipe or a file is usually buffered; flushing lets a reading script see each
        // level's line at once.
        std::fflush(stdout);
    }
}

void GameMain::GameplayController_OnGameplayFinished(bool success) {
    // Must come first, since it sets the timedOut flag tested below. A timed-out record is stored
    // before the step to the menu that reads the wallet, so its balance stays 0.
    ReadRunResult(success);
    // The bot could not finish this level and would only time out again: stop, and say so.
    if (current_.timedOut) {
        RecordFinishedLevel();
        app_.RequestQuit(TimedOutExitCode);
    }
}

// Fills what it can and returns at the first missing part: without a player the gate, obstacle,
// gun and dice fields keep their defaults, but money, depth, mini-games, time and layers are
// already set.
void GameMain::ReadRunResult(bool success) {
    current_.success = success;
    current_.timedOut = bot_ && bot_->RunTimedOut();
    current_.money = gameplayController_ ? gameplayController_->EarnedSoftCurrencyInLevel() : 0.f;
    current_.depth = gameplayController_ ? gameplayController_->PreEndingDepthInLevel() : 0;
    ReadMiniGames();
    // The start time is kept as a double and only the difference is narrowed; at 100000 seconds
    // neighbouring floats are already about 0.008 apart.
    current_.gameTime = static_cast<float>(engine::Time::GameTime() - runStartGameTime_);
    current_.layered = 0;
    for (const MathGateLayerObjectContainer* shield :
         app_.scene().FindObjectsOfType<MathGateLayerObjectContainer>(true))
        current_.layered += shield->DemolishedLayerCount();
    const MainPlayerController* player =
        gameplayController_ ? gameplayController_->MainPlayerController() : nullptr;
    if (!player) return;
    current_.gates = player->CrossedGateCount();
    current_.obstacles = player->ObstacleHitsInRun();
    // The shown gun level counts from 0, so level 0 is recorded as year 1.
    current_.year = player->ShownGunLevel() + 1;
    const PlayerDiceManager* dice = player->playerDiceManager.Get();
    current_.dice = dice ? static_cast<int>(dice->Dices().size()) : 0;
    const ProjectileThrower* gun = player->projectileThrower.Get();
    // The stats are read only from an initialized gun, the same condition that GameStateHash uses.
    if (!gun || !gun->IsInitialized()) return;
    current_.shots = gun->ShotCount();
    current_.hits = gun->HitCount();
    current_.power = gun->Stats().Power().FinalValue();
    current_.rate = gun->Stats().Rate().FinalValue();
    current_.range = gun->Stats().Range().FinalValue();
}

void GameMain::ReadMiniGames() {
    current_.minigame = 0;
    current_.tokens = 0;
    const LevelManager* levels = LevelManager::Instance();
    const RunnerLevel* level = levels ? levels->CurrentRunnerLevelInstance() : nullptr;
    if (!level) return;
    // Casting a null pointer yields null, so empty handles are skipped along with mini-games of
    // other kinds. Several dice games in one level are added together.
    for (const auto& handle : level->AllMiniGames())
        if (const auto* diceGame = dynamic_cast<const DiceThrowMiniGame*>(handle.Get())) {
            current_.minigame += diceGame->ThrownDiceCount();
            current_.tokens += static_cast<int>(diceGame->MultiplierMinigGameItemList().size());
        }
}

// A timeout takes precedence over success in the result. The hash is left out altogether when
// empty, and upgradeLevels is not printed, so a caller that needs single upgrades must read the
// record.
std::string GameMain::FormatLevelLine(const LevelRecord& record) {
    return engine::Concat(
        "level index=", record.linearLevelIndex, " id=", record.levelID, " result=",
        record.timedOut  ? "timeout"
        : record.success ? "success"
                         : "stopped",
        " money=", engine::ToString(record.money, 2), " depth=", record.depth, " upgrades=", record.upgrades,
        " balance=", engine::ToString(record.balance, 2), " time=", engine::ToFixed(record.gameTime, 1), "s",
        " shots=", record.shots, " hits=", record.hits, " gates=", record.gates,
        " power=", engine::ToString(record.power, 2), " rate=", engine::ToString(record.rate, 2),
        " range=", engine::ToString(record.range, 2), " obstacles=", record.obstacles, " year=", record.year,
        " dice=", record.dice, " bonus=", record.bonus, " ads=", record.ads, " offers=", record.offersClaimed,
        "/", record.offersShown, " minigame=", record.minigame, " tokens=", record.tokens,
        " layered=", record.layered, " sounds=", record.sounds, " notes=", record.notes,
        record.stateHash.empty() ? std::string() : " hash=" + record.stateHash);
}

// Asks HasInstance before touching the instance; a scene without an audio manager counts as 0
// sounds. ShownNotificationCount follows the same pattern.
int GameMain::PlayedSoundCount() {
    return AudioManager::HasInstance() ? AudioManager::Instance()->PlayedCount() : 0;
}

int GameMain::ShownNotificationCount() {
    return FadingNotificationCreator::HasInstance() ? FadingNotificationCreator::Instance()->ShownCount() : 0;
}

int RunGame(engine::Application& app) {
    // A local object that lives until Run has returned, so the handlers have a valid target for
    // the whole run.
    GameMain game(app);
    if (!game.Start()) return 2;
    return app.Run();
}
