#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "game/player/PlayerAnimatorController.h"
#include "game/runner/RunnerFollowerBase.h"

namespace engine {
class CharacterController;
}
class ObstacleBase;
class RunnerLevel;

// The generic player: owns the follower's life in a run, the knock-back after an obstacle hit and
// death. Subclasses add what the player does with its contacts.
class PlayerControllerBase : public engine::Component {
public:
    engine::Handle<RunnerFollowerBase> runnerFollower;
    engine::Handle<PlayerAnimatorController> playerAnimatorController;
    float hitEffectFadeOutDuration = 1.f;

    template <class V>
    void Reflect(V& v) {
        v("runnerFollower", runnerFollower);
        v("playerAnimatorController", playerAnimatorController);
        v("hitEffectFadeOutDuration", hitEffectFadeOutDuration);
    }

    bool IsInitialized() const { return isInitialized_; }
    bool IsActive() const { return isActive_; }
    bool IsDead() const { return isDead_; }
    bool IsUnderObstacleHitEffect() const { return isUnderObstacleHitEffect_; }
    // Obstacle hits since the player was created (one run).
    int ObstacleHitsInRun() const { return obstacleHitsInRun_; }
    ::RunnerLevel* RunnerLevel() const { return runnerLevel_.Get(); }
    // The engine's character controller on the same object, looked up on first use and kept.
    engine::CharacterController* CharacterController();

    // The player starts inactive.
    void Initialize(::RunnerLevel* runnerLevel);
    void SetActiveState(bool isActive);
    // Once: stops the player for good and raises OnDeath.
    void Die();
    // Knocks the player back for hitEffectFadeOutDuration seconds of game time.
    void ObstacleHit(const ObstacleBase* obstacle);

    engine::Event<> OnDeath;

protected:
    virtual void OnInitialize() {}
    // Clears OnDeath; overrides call it.
    void OnDestroy() override;
    virtual void ActiveStateChanged(bool) {}
    virtual void OnUpdate() {}
    virtual void PostDeath() {}

    void Update() override;

private:
    void ObstacleHitEffectEnded();

    engine::Handle<::RunnerLevel> runnerLevel_;
    engine::Handle<engine::CharacterController> _characterController;
    bool characterControllerLookedUp_ = false;
    bool isInitialized_ = false;
    bool isActive_ = false;
    bool isDead_ = false;
    bool isUnderObstacleHitEffect_ = false;
    int obstacleHitsInRun_ = 0;
};
