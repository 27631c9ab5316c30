/*
 * Keeps a run's two flags, clearing the active one before the result is raised, so a listener
 * asking IsActive already gets false.
 */
#include "game/core/GameplayController.h"

void GameplayController::Initialize() { isInitialized_ = true; }

void GameplayController::PrepareGameplay(int, const std::function<void()>& postLevelCreate) {
    if (postLevelCreate) postLevelCreate();
}

void GameplayController::StartGameplay() { isActive_ = true; }

void GameplayController::UnloadGameplay() {}

void GameplayController::FinishGameplay(bool success) {
    isActive_ = false;
    OnGameplayFinished.Raise(success);
}
