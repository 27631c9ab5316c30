#pragma once
#include <limits>
#include <optional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/core/LevelData.h"
#include "game/core/Singleton.h"

class RunnerLevel;

// Owns the level list, the player's persisted place in it (the linear level index, which grows
// forever) and the one level object that exists at a time. Past the end of the list the levels
// repeat, skipping the first LevelSkipCountAtRepeat of them.
class LevelManager final : public Singleton<LevelManager> {
public:
    std::vector<LevelData> levelDatas;
    bool enableTestLevel = false;
    LevelData testLevel;

    template <class V>
    void Reflect(V& v) {
        v("levelDatas", levelDatas);
        v("enableTestLevel", enableTestLevel);
        v("testLevel", testLevel);
    }

    bool IsInitialized() const { return isInitialized_; }
    // The data of the level that exists now, or null.
    const LevelData* CurrentLevelData() const { return currentLevelData_ ? &*currentLevelData_ : nullptr; }
    RunnerLevel* CurrentRunnerLevelInstance() const { return currentRunnerLevelInstance_.Get(); }

    // One below the largest int, so that moving on to the next level saturates instead of overflowing.
    static constexpr int MaxLinearLevelIndex = std::numeric_limits<int>::max() - 1;

    // Read from and written to the preferences on every access. A saved index below 0 is reset to 0
    // at once; one past MaxLinearLevelIndex reads as it.
    int LinearLevelIndex() const;
    void SetLinearLevelIndex(int linearLevelIndex);
    int ReadableLinearLevelIndex() const { return LinearLevelIndex() + 1; }
    // -1 while there is no current level.
    int CurrentLevelUniqueID() const { return currentLevelData_ ? currentLevelData_->ID : -1; }
    // 1 for the first level played after start-up.
    int ReadableLinearLevelIndexForSession() const {
        return LinearLevelIndex() - _sessionInitialLinearLevelIndex + 1;
    }

    // Remembers the index the session started at.
    void Initialize();
    // Replaces the current level with the level for that index. A level that cannot be built is
    // skipped for the next one that can, and the saved index moves on to it; when none of the list
    // can be built the game says so and quits with an error.
    void CreateLevel(int linearLevelIndex);
    void UnloadLevel();
    // The level to play for a linear index; null (logged) when the list is empty.
    const LevelData* GetCurrentLevelData(int linearLevelIndex) const;
    // Called by the debug options and the save reset; changes nothing.
    void HardRestart() {}

    engine::Event<RunnerLevel*> OnRunnerLevelCreated;
    engine::Event<RunnerLevel*> OnBeforeRunnerLevelDestroyed;

private:
    // Builds the level of `data` as the current level; false (logged) when it cannot be built.
    bool TryCreateLevel(const LevelData& data);

    std::optional<LevelData> currentLevelData_;
    engine::Handle<RunnerLevel> currentRunnerLevelInstance_;
    int _sessionInitialLinearLevelIndex = 0;
    bool isInitialized_ = false;
};
