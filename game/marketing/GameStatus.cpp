/*
 * Follows the level flow and play time and tells listeners about both. The level calls log, then
 * pass through ChangeCurrentGameState, which stores the state and raises the event. Play time is
 * the total loaded at construction plus the real time since then; OnUpdate writes it back once an
 * interval has passed and raises the time events. LevelPrepared has to come first for a level, as
 * it alone records the index and ID that listeners read.
 */
#include "game/marketing/GameStatus.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/marketing/SDKLog.h"

namespace TavikGames::Marketing {

GameStatus::GameStatus() {
    SDKLog::Info("Game status created.");
    _sessionStartTime = engine::Time::RealTime();
    // Read once and kept, because OnUpdate overwrites the stored value. With 600 stored, 30
    // seconds of play save 630 and 31 save 631; adding the session time to a fresh read would
    // count it again and again.
    previousTotalPlayTime_ = TotalPlayTimeSave();
}

// If the launch began at level 12 and level 14 is current, this gives 14 - 12 + 1 = 3.
int GameStatus::CurrentReadableLevelIndexForSession() const {
    return currentReadableLevelIndex_ - _sessionStartingReadableLevelIndex + 1;
}

float GameStatus::CurrentSessionTime() const {
    return static_cast<float>(engine::Time::RealTime() - _sessionStartTime);
}

// Returns the engine's real-time clock as it is, whereas CurrentSessionTime() counts from the
// construction of this object.
float GameStatus::SessionRealtimeDuration() const {
    return static_cast<float>(engine::Time::RealTime());
}

float GameStatus::TotalPlayTime() const {
    return previousTotalPlayTime_ + CurrentSessionTime();
}

// Whole minutes only: 119.9 seconds give 1.
int GameStatus::TotalPlayTimeInMinutes() const {
    return static_cast<int>(std::floor(TotalPlayTime() / 60.f));
}

float GameStatus::TotalPlayTimeSave() const {
    const float stored = engine::Prefs::GetFloat(TotalPlayTimeSaveKey, 0.f);
    // A damaged value must not poison every later save.
    return std::isfinite(stored) && stored >= 0.f ? stored : 0.f;
}

void GameStatus::SetTotalPlayTimeSave(float seconds) {
    engine::Prefs::SetFloat(TotalPlayTimeSaveKey, seconds);
}

void GameStatus::LogLevelEvent(std::string_view what, int readableLevelIndex) const {
    SDKLog::Info("Level ", readableLevelIndex, " ", what, ". Session level ",
                 CurrentReadableLevelIndexForSession(), ".");
}

void GameStatus::LevelPrepared(int readableLevelIndex, std::string_view levelUniqueID,
                               const Parameters* parameters) {
    currentLevelUniqueID_ = std::string(levelUniqueID);
    currentReadableLevelIndex_ = readableLevelIndex;
    // Zero or less means not set yet, so the first level prepared with a positive index stays the
    // base for session numbering.
    if (_sessionStartingReadableLevelIndex <= 0) _sessionStartingReadableLevelIndex = readableLevelIndex;
    LogLevelEvent("prepared", readableLevelIndex);
    // Comes last because listeners read the current index and ID while the event is being raised.
    ChangeCurrentGameState(GameState::Menu, parameters);
}

void GameStatus::LevelStarted(int readableLevelIndex, std::string_view, const Parameters* parameters) {
    LogLevelEvent("started", readableLevelIndex);
    ChangeCurrentGameState(GameState::Gameplay, parameters);
}

void GameStatus::LevelFinished(int readableLevelIndex, std::string_view, bool success,
                               const Parameters* parameters) {
    LogLevelEvent("finished", readableLevelIndex);
    ChangeCurrentGameState(success ? GameState::FinishSuccess : GameState::FinishFail, parameters);
}

void GameStatus::LevelUnloaded(int readableLevelIndex, std::string_view, const Parameters* parameters) {
    LogLevelEvent("unloaded", readableLevelIndex);
    ChangeCurrentGameState(GameState::Unload, parameters);
}

// Raises the event even when the state is unchanged, so preparing the same level twice notifies
// listeners twice.
void GameStatus::ChangeCurrentGameState(GameState newState, const Parameters* parameters) {
    SDKLog::Info("Game state changed as ", ToText(newState));
    currentGameState_ = newState;
    OnCurrentGameStateChanged.Raise(newState, parameters);
}

void GameStatus::OnUpdate() {
    const double now = engine::Time::RealTime();
    if (now - _lastPlayTimeSave < PlayTimeSaveInterval) return;
    const float total = TotalPlayTime();
    SetTotalPlayTimeSave(total);
    // Taken from the current time rather than advanced by the interval, so a long stall leads to
    // one save and not a burst of them.
    _lastPlayTimeSave = now;
    OnTotalPlayTimeChanged.Raise(total);
    // The last reported minute starts at -1, so minute 0 is reported too. A jump from 3 to 5
    // raises 5 alone.
    if (const int minutes = TotalPlayTimeInMinutes(); _lastCheckedTimeInMinutes < minutes) {
        _lastCheckedTimeInMinutes = minutes;
        OnTotalPlayTimeInMinutesChanged.Raise(minutes);
    }
}

const char* GameStatus::ToText(GameState state) {
    switch (state) {
        case GameState::Menu:
            return "Menu";
        case GameState::Gameplay:
            return "Gameplay";
        case GameState::FinishSuccess:
            return "FinishSuccess";
        case GameState::FinishFail:
            return "FinishFail";
        case GameState::Unload:
            return "Unload";
        default:
            return "None";
    }
}

}  // namespace TavikGames::Marketing
