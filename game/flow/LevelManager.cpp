/*
 * Turns a linear index, saved in the preferences, into one live level object. CreateLevel unloads
 * the present level, then walks forward from the requested index, looking up data with
 * GetCurrentLevelData and building it with TryCreateLevel until one succeeds. Two events tell
 * listeners when a level has appeared and when it is about to go.
 */
#include "game/flow/LevelManager.h"

#include <algorithm>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateLibrary.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/core/GameConfigs.h"
#include "game/core/PlayerPrefKeys.h"
#include "game/flow/GameplayController.h"
#include "game/runner/RunnerLevel.h"

int LevelManager::LinearLevelIndex() const {
    const int stored = engine::Prefs::GetInt(PlayerPrefKeys::LinearLevelIndex, 0);
    if (stored < 0) {
        // Left negative, it would climb back one level per win while the first level plays.
        engine::LogError("LevelManager: the saved linear level index ", stored,
                         " is negative; it is reset to 0");
        engine::Prefs::SetInt(PlayerPrefKeys::LinearLevelIndex, 0);
        return 0;
    }
    return std::min(stored, MaxLinearLevelIndex);
}

void LevelManager::SetLinearLevelIndex(int linearLevelIndex) {
    engine::Prefs::SetInt(PlayerPrefKeys::LinearLevelIndex,
                          std::clamp(linearLevelIndex, 0, MaxLinearLevelIndex));
}

void LevelManager::Initialize() {
    // A player who starts at saved index 5 and has since reached 7 gets 7 - 5 + 1 = 3 as the
    // session's readable index.
    _sessionInitialLinearLevelIndex = LinearLevelIndex();
    isInitialized_ = true;
}

const LevelData* LevelManager::GetCurrentLevelData(int linearLevelIndex) const {
    if (enableTestLevel) return &testLevel;
    const int n = static_cast<int>(levelDatas.size());
    if (n == 0) {
        engine::LogError("LevelManager: the level list is empty; no level can be played");
        return nullptr;
    }
    if (linearLevelIndex < 0) {
        engine::LogError("LevelManager: linear level index ", linearLevelIndex,
                         " is negative; playing the first level");
        linearLevelIndex = 0;
    }
    if (linearLevelIndex < n) return &levelDatas[static_cast<size_t>(linearLevelIndex)];
    // The skip count is a remote value: below 0 it would pick a level before the first.
    const int configured = GameConfigs::Current().LevelSkipCountAtRepeat;
    // Kept below n so that at least one level repeats; a skip of n would make `repeating` 0 and
    // the division below fail.
    const int skip = std::clamp(configured, 0, n - 1);
    const int repeating = n - skip;
    // With n = 10 and skip = 3, levels 3 to 9 repeat: index 10 gives 10 - (7 / 7) * 7 = 3, index
    // 16 gives 16 - (13 / 7) * 7 = 9, and 17 starts over at 3.
    return &levelDatas[static_cast<size_t>(linearLevelIndex -
                                           ((linearLevelIndex - skip) / repeating) * repeating)];
}

void LevelManager::CreateLevel(int linearLevelIndex) {
    UnloadLevel();
    // Every level of the list comes up within this many indices from any start.
    const int candidates = enableTestLevel ? 1 : std::max(static_cast<int>(levelDatas.size()), 1);
    for (int skipped = 0; skipped < candidates; ++skipped) {
        // The step is capped by the room left below MaxLinearLevelIndex, so moving on near the top
        // stays at that index instead of overflowing.
        const int index = linearLevelIndex + std::min(skipped, MaxLinearLevelIndex - linearLevelIndex);
        const LevelData* data = GetCurrentLevelData(index);
        if (!data) return;
        if (!TryCreateLevel(*data)) continue;
        if (index != linearLevelIndex) {
            engine::LogError("LevelManager: skipped ", skipped, " level(s) that cannot be built; level ",
                             data->ID, " is played at linear index ", index);
            // Progress moves only when the level asked for was the saved one; a level created for
            // some other index leaves the saved place alone.
            if (linearLevelIndex == LinearLevelIndex()) SetLinearLevelIndex(index);
        }
        return;
    }
    engine::LogError("LevelManager: none of the ", candidates,
                     " level(s) can be built; there is nothing to play");
    if (engine::Application* app = engine::Application::Current()) app->RequestQuit(1);
}

bool LevelManager::TryCreateLevel(const LevelData& data) {
    // Set before the level is built so that CurrentLevelData() already answers while
    // RunnerLevel::Initialize and the OnRunnerLevelCreated listeners run; both failure paths clear
    // it again.
    currentLevelData_ = data;
    engine::GameObject* instance = engine::TemplateLibrary::Default().Instantiate(
        data.LevelTemplate, scene(), &transform(), engine::TemplateLibrary::Pose{});
    if (!instance) {
        engine::LogError("LevelManager: level ", data.ID, " (template \"", data.LevelTemplate.name,
                         "\") could not be built");
        currentLevelData_.reset();
        return false;
    }
    // Setting it unchanged would mark the whole new level's transforms dirty once more.
    if (instance->transform().LocalScale() != engine::Vec3(1.f))
        instance->transform().SetLocalScale(engine::Vec3(1.f));
    auto* level = instance->GetComponent<RunnerLevel>();
    if (!level) {
        engine::LogError("LevelManager: the root of level template \"", data.LevelTemplate.name,
                         "\" carries no RunnerLevel");
        scene().DestroyImmediate(instance);
        currentLevelData_.reset();
        return false;
    }
    // The level's one gameplay controller (the game manager's) goes to its mini-games.
    level->Initialize(scene().FindObjectOfType<GameplayController>());
    // Stored before the event, so listeners already find the new level through
    // CurrentRunnerLevelInstance().
    currentRunnerLevelInstance_ = level;
    OnRunnerLevelCreated.Raise(level);
    return true;
}

void LevelManager::UnloadLevel() {
    RunnerLevel* level = currentRunnerLevelInstance_.Get();
    if (level) {
        // Raised while the level object and its data are still current, so listeners can use them
        // one last time. Without a live level no event is raised, but the resets below still clear
        // the stored data.
        OnBeforeRunnerLevelDestroyed.Raise(level);
        scene().Destroy(&level->gameObject());
    }
    currentRunnerLevelInstance_.Reset();
    currentLevelData_.reset();
}
