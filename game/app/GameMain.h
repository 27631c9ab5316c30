#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/core/GameState.h"

namespace engine {
class Application;
}
class AutoplayBot;
class GameManager;
class GameplayController;

// The game inside the application: registers the classes, builds the main scene, lets the bot
// play when asked, and keeps one record per finished level (printed in headless and bot runs;
// the application quits after --levels of them).
class GameMain {
public:
    static constexpr const char* MainSceneTemplate = "scenes/Main";
    // The process exit code when the bot had to end a run that outlasted its time limit.
    static constexpr int TimedOutExitCode = 3;

    struct LevelRecord {
        int linearLevelIndex = 0;
        int levelID = -1;
        bool success = false;
        bool timedOut = false;  // the bot ended the run at its time limit
        float money = 0.f;      // earned in the run
        int depth = 0;          // pre-ending rows broken through
        int upgrades = 0;       // upgrade levels bought before the level started
        float balance = 0.f;    // the main wallet once the level's screens are through
        float gameTime = 0.f;   // seconds of game time from start to the end of the run
        int shots = 0;          // fired
        int hits = 0;           // shots that ended on a target
        int gates = 0;          // math gates the player walked through
        float power = 0.f;      // the gun's values when the run ended
        float rate = 0.f;
        float range = 0.f;
        int obstacles = 0;           // obstacle touches
        int year = 0;                // the gun model at the end of the run, the first being 1
        int dice = 0;                // dice on the gun at the end of the run
        std::string bonus = "none";  // the finish bonus: taken, declined or none (autoplay only)
        int ads = 0;                 // interstitial and rewarded ads shown (autoplay only)
        int offersClaimed = 0;       // popup offers claimed and shown before the run (autoplay only)
        int offersShown = 0;
        int minigame = 0;  // dice thrown in the level's mini-games
        int tokens = 0;    // multiplier tokens that reached the level's mini-games
        int layered = 0;   // shield layers of layered gates shattered in the run
        int sounds = 0;    // sounds started from the run's start to its finish screens' end
        int notes = 0;     // floating notifications shown in the same span
        // Each upgrade's level when the level started, by the upgrade's class name.
        std::vector<std::pair<std::string, int>> upgradeLevels;
        std::string stateHash;  // GameStateHash once the level is through
    };

    explicit GameMain(engine::Application& app);
    ~GameMain();
    GameMain(const GameMain&) = delete;
    GameMain& operator=(const GameMain&) = delete;

    // Engine modules, then the game; once per process.
    static void RegisterClasses();
    // False (logged) when the main scene cannot be built.
    bool Start();
    const std::vector<LevelRecord>& FinishedLevels() const { return finishedLevels_; }
    // Raised with each level's record as it is kept.
    engine::Event<const LevelRecord&> OnLevelRecorded;
    // "level index=0 id=1 result=success money=25 depth=2 upgrades=3 balance=75 time=31.4s shots=40 hits=12
    // gates=3 power=1.6 rate=2.5 range=16 obstacles=1 year=2 dice=3 bonus=taken ads=1 offers=1/2 minigame=0
    // tokens=0 layered=2 sounds=140 notes=4 hash=0123456789abcdef": one key=value list, so scripts can read
    // it
    static std::string FormatLevelLine(const LevelRecord& record);

private:
    void GameManager_OnGameStateChanged(GameState oldState, GameState newState);
    void GameplayController_OnGameplayFinished(bool success);
    void ReadRunResult(bool success);
    // Dice thrown in, and tokens that reached, the current level's mini-games.
    void ReadMiniGames();
    void RecordFinishedLevel();
    static int PlayedSoundCount();
    static int ShownNotificationCount();
    // The game's state as a line for the recording or replay under way.
    void Checkpoint(std::string_view event);

    engine::Application& app_;
    engine::Handle<GameManager> gameManager_;
    engine::Handle<GameplayController> gameplayController_;
    engine::Handle<AutoplayBot> bot_;
    engine::Subscription stateSubscription_;
    engine::Subscription finishedSubscription_;
    engine::Subscription quitSubscription_;
    LevelRecord current_;
    double runStartGameTime_ = 0.0;
    int soundsAtRunStart_ = 0;
    int notesAtRunStart_ = 0;
    bool printLines_ = false;
    std::vector<LevelRecord> finishedLevels_;
};

// Builds the game into the application and runs it; the process exit code.
int RunGame(engine::Application& app);
