/*
 * Drives the shared life of a runner player: initialised inactive, switched on and off, knocked
 * back by obstacles and finally dead. SetActiveState passes each change to the follower and then
 * to the subclass hook. A hit switches the player off, and a timer switches it on again.
 */
#include "game/player/PlayerControllerBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/CharacterController.h"
#include "engine/time/TimerScheduler.h"
#include "game/player/PlayerAnimatorController.h"
#include "game/runner/MoveDirection.h"
#include "game/runner/RunnerFollowerBase.h"
#include "game/runner/RunnerLevel.h"

void PlayerControllerBase::Initialize(::RunnerLevel* runnerLevel) {
    runnerLevel_ = runnerLevel;
    RunnerFollowerBase* follower = runnerFollower.Get();
    if (!follower) {
        engine::LogError("\"", gameObject().Path(), "\": the player has no runner follower; it stays inert");
        return;
    }
    follower->Initialize(runnerLevel);
    // Told directly because isActive_ already starts false, so the player's own
    // SetActiveState(false) would return without reaching the follower.
    follower->SetActiveState(false);
    isInitialized_ = true;
    OnInitialize();
}

engine::CharacterController* PlayerControllerBase::CharacterController() {
    // The flag records the search itself, so an object without a controller is not searched again
    // on each call.
    if (!characterControllerLookedUp_) {
        _characterController = GetComponent<engine::CharacterController>();
        characterControllerLookedUp_ = true;
    }
    return _characterController.Get();
}

void PlayerControllerBase::SetActiveState(bool isActive) {
    if (isActive == isActive_) return;
    isActive_ = isActive;
    if (RunnerFollowerBase* follower = runnerFollower.Get()) follower->SetActiveState(isActive);
    ActiveStateChanged(isActive);
}

void PlayerControllerBase::Update() {
    if (!isInitialized_) return;
    OnUpdate();
    PlayerAnimatorController* animatorController = playerAnimatorController.Get();
    RunnerFollowerBase* follower = runnerFollower.Get();
    if (animatorController && follower) animatorController->SetMovingAnim(follower->IsMoving());
}

void PlayerControllerBase::Die() {
    if (isDead_) return;
    // Set before the hooks and OnDeath run, so a nested Die() returns at once.
    isDead_ = true;
    if (RunnerFollowerBase* follower = runnerFollower.Get()) follower->SetEnabled(false);
    SetActiveState(false);
    OnDeath.Raise();
    PostDeath();
}

void PlayerControllerBase::ObstacleHit(const ObstacleBase*) {
    isUnderObstacleHitEffect_ = true;
    ++obstacleHitsInRun_;
    SetActiveState(false);
    if (PlayerAnimatorController* animatorController = playerAnimatorController.Get())
        animatorController->SetHitAnim();
    // Owned by the player: one destroyed during the knock-back (retry, unload) is never woken up.
    scene().System<engine::TimerScheduler>().Schedule(
        hitEffectFadeOutDuration, [this] { ObstacleHitEffectEnded(); }, this);
    if (RunnerFollowerBase* follower = runnerFollower.Get())
        follower->SetMoveDirection(MoveDirection::Backward);
}

void PlayerControllerBase::ObstacleHitEffectEnded() {
    // The timer can outlast a death during the knock-back. Without this check it would make a dead
    // player active again.
    if (isDead_) return;
    isUnderObstacleHitEffect_ = false;
    SetActiveState(true);
    if (RunnerFollowerBase* follower = runnerFollower.Get())
        follower->SetMoveDirection(MoveDirection::Forward);
}

void PlayerControllerBase::OnDestroy() {
    OnDeath.Clear();
}
