/*
 * Holds the set-up and active state shared by road obstacles, and calls the subclass hooks.
 */
#include "game/track/ObstacleBase.h"

#include "engine/core/GameObject.h"
#include "game/runner/RunnerLevelObjectTransform.h"

::RunnerLevelObjectTransform* ObstacleBase::RunnerLevelObjectTransform() {
    // A failed lookup is not remembered, so it runs again on the next call.
    if (!_runnerLevelObjectTransform)
        _runnerLevelObjectTransform = GetComponent<::RunnerLevelObjectTransform>();
    return _runnerLevelObjectTransform.Get();
}

void ObstacleBase::Initialize() {
    OnInitialize();
    isInitialized_ = true;
}

void ObstacleBase::SetActiveState(bool activeState) {
    // The hook runs only on a real change.
    if (activeState == isActive_) return;
    isActive_ = activeState;
    OnSetActiveState(activeState);
}

void ObstacleBase::OnDestroy() {
    OnBeforeDestroyed.Clear();
}
