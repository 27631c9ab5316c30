/*
 * Stores the owning level before the subclass hook runs, and the new active state before its
 * change is announced.
 */
#include "game/runner/RunnerLevelManagerBase.h"

#include "game/runner/RunnerLevel.h"

void RunnerLevelManagerBase::Initialize(::RunnerLevel& runnerLevel) {
    runnerLevel_ = &runnerLevel;
    OnInitialize();
    isInitialized_ = true;
}

void RunnerLevelManagerBase::SetActiveState(bool isActive) {
    if (isActive == isActive_) return;
    isActive_ = isActive;
    OnActiveStateChanged(isActive);
}
