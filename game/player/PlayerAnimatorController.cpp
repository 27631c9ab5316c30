/*
 * Passes the hit trigger and the moving flag to the animator. Each parameter name is hashed once,
 * on first use, and without an animator both setters do nothing.
 */
#include "game/player/PlayerAnimatorController.h"

int PlayerAnimatorController::IsMovingAnimParam() {
    static const int id = engine::Animator::StringToHash("IsMoving");
    return id;
}

int PlayerAnimatorController::IsHitAnimParam() {
    static const int id = engine::Animator::StringToHash("IsHit");
    return id;
}

void PlayerAnimatorController::SetHitAnim() {
    if (engine::Animator* a = animator.Get()) a->SetTrigger(IsHitAnimParam());
}

void PlayerAnimatorController::SetMovingAnim(bool isMoving) {
    if (engine::Animator* a = animator.Get()) a->SetBool(IsMovingAnimParam(), isMoving);
}
