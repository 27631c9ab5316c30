#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/track/MovementType.h"

class RunnerLevelObjectTransform;

// Something on the road the player should not run into. The obstacle manager initialises it; the
// player decides what touching it does, by its class.
class ObstacleBase : public engine::Component {
public:
    bool IsInitialized() const { return isInitialized_; }
    bool IsActive() const { return isActive_; }
    // The road placement on the same object, looked up on first use; nullptr when there is none.
    ::RunnerLevelObjectTransform* RunnerLevelObjectTransform();

    virtual ::MovementType MovementType() const = 0;

    // OnInitialize, then the flag.
    void Initialize();
    void SetActiveState(bool activeState);

    // The obstacle is about to go away (its manager hides it).
    engine::Event<ObstacleBase*> OnBeforeDestroyed;

protected:
    virtual void OnInitialize() {}
    virtual void OnSetActiveState(bool) {}
    // Clears OnBeforeDestroyed; overrides call it.
    void OnDestroy() override;
    void OnBeforeDestroyedMethod() { OnBeforeDestroyed.Raise(this); }

private:
    engine::Handle<::RunnerLevelObjectTransform> _runnerLevelObjectTransform;
    bool isInitialized_ = false;
    bool isActive_ = false;
};
