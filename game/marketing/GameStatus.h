#pragma once
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "game/marketing/Parameters.h"

namespace TavikGames::Marketing {

// The marketing layer's view of the level flow: the current and first level of the launch, the
// total play time across launches (saved once a second), and its own game state.
class GameStatus {
public:
    enum class GameState { None = 0, Menu = 1, Gameplay = 2, FinishSuccess = 3, FinishFail = 4, Unload = 5 };

    static constexpr std::string_view TotalPlayTimeSaveKey = "TotalPlayTime";
    static constexpr float PlayTimeSaveInterval = 1.f;

    GameStatus();

    GameState CurrentGameState() const { return currentGameState_; }
    int CurrentReadableLevelIndex() const { return currentReadableLevelIndex_; }
    const std::string& CurrentLevelUniqueID() const { return currentLevelUniqueID_; }
    float PreviousTotalPlayTime() const { return previousTotalPlayTime_; }
    // 1 for the first level played in this launch.
    int CurrentReadableLevelIndexForSession() const;
    float CurrentSessionTime() const;
    float SessionRealtimeDuration() const;
    float TotalPlayTime() const;
    int TotalPlayTimeInMinutes() const;
    float TotalPlayTimeSave() const;
    void SetTotalPlayTimeSave(float seconds);

    // `parameters` may be null (no parameters).
    void LevelPrepared(int readableLevelIndex, std::string_view levelUniqueID, const Parameters* parameters);
    void LevelStarted(int readableLevelIndex, std::string_view levelUniqueID, const Parameters* parameters);
    void LevelFinished(int readableLevelIndex, std::string_view levelUniqueID, bool success,
                       const Parameters* parameters);
    void LevelUnloaded(int readableLevelIndex, std::string_view levelUniqueID, const Parameters* parameters);
    void ChangeCurrentGameState(GameState newState, const Parameters* parameters);
    // Every frame: saves the play time once a second and reports each new whole minute.
    void OnUpdate();

    engine::Event<float> OnTotalPlayTimeChanged;
    engine::Event<int> OnTotalPlayTimeInMinutesChanged;
    engine::Event<GameState, const Parameters*> OnCurrentGameStateChanged;

    static const char* ToText(GameState state);

private:
    void LogLevelEvent(std::string_view what, int readableLevelIndex) const;

    GameState currentGameState_ = GameState::None;
    int currentReadableLevelIndex_ = 0;
    std::string currentLevelUniqueID_;
    float previousTotalPlayTime_ = 0.f;
    int _sessionStartingReadableLevelIndex = 0;
    double _sessionStartTime = 0.0;
    int _lastCheckedTimeInMinutes = -1;
    double _lastPlayTimeSave = 0.0;
};

}  // namespace TavikGames::Marketing
