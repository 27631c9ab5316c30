#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class RunnerLevel;

// Base of a level's managers (roads, gates, obstacles, mini-game items), one per direct child of
// the level root. The level initialises them in a fixed order and passes on activation and refresh.
class RunnerLevelManagerBase : public engine::Component {
public:
    bool IsInitialized() const { return isInitialized_; }
    bool IsActive() const { return isActive_; }
    // The owning level, set by Initialize().
    ::RunnerLevel* RunnerLevel() const { return runnerLevel_.Get(); }

    // Sets the level, calls OnInitialize(), then sets the flag.
    void Initialize(::RunnerLevel& runnerLevel);
    // Calls OnActiveStateChanged() only when the value changes.
    void SetActiveState(bool isActive);
    void RefreshLevel(::RunnerLevel& runnerLevel) { OnLevelRefresh(runnerLevel); }

protected:
    virtual void OnInitialize() {}
    virtual void OnActiveStateChanged(bool) {}
    virtual void OnLevelRefresh(::RunnerLevel&) {}

private:
    engine::Handle<::RunnerLevel> runnerLevel_;
    bool isInitialized_ = false;
    bool isActive_ = false;
};
