#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/core/GameplayStage.h"

// Runs one level from preparation to its end and reports the end to the game manager.
class GameplayController final : public engine::Component {
public:
    bool IsInitialized() const { return isInitialized_; }
    // From the start of a run until it is reported finished.
    bool IsActive() const { return isActive_; }
    GameplayStage CurrentStage() const { return currentStage_; }

    void Initialize();
    // `postLevelCreate` runs right after the level object exists (the game manager reports it there).
    void PrepareGameplay(int linearLevelIndex, const std::function<void()>& postLevelCreate);
    void StartGameplay();
    void UnloadGameplay();
    void FinishGameplay(bool success);

    engine::Event<GameplayStage> OnGameplayStageChanged;
    engine::Event<bool> OnGameplayFinished;

private:
    bool isInitialized_ = false;
    bool isActive_ = false;
    GameplayStage currentStage_ = GameplayStage::None;
};
