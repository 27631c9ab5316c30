/*
 * Keeps a table of limb goals and target points and writes it to the animator whenever the
 * animator raises its IK event. SetIKPoint and ResetAllIK change only the controller's own state,
 * so they show at the next IK pass. ResetIKForGoal writes to the animator at once.
 */
#include "game/player/IKController.h"

#include "engine/core/GameObject.h"

using engine::AvatarIKGoal;

void IKController::Awake() {
    if (engine::Animator* animator = GetAnimator())
        animator->OnAnimatorIK.Subscribe(this, &IKController::OnAnimatorIK);
}

engine::Animator* IKController::GetAnimator() {
    // The flag, not the handle, marks the search as done, so an object without an animator is not
    // searched again on every call.
    if (!_animatorLookedUp) {
        _animator = GetComponent<engine::Animator>();
        _animatorLookedUp = true;
    }
    return _animator.Get();
}

void IKController::SetIKPoint(AvatarIKGoal ikGoal, engine::Transform* targetPoint) {
    _ikTargetTable[ikGoal] = targetPoint;
}

void IKController::ResetAllIK() {
    _ikTargetTable.clear();
    _resetIKFlag = true;
}

void IKController::ResetIKForGoal(AvatarIKGoal ikGoal) {
    engine::Animator* animator = GetAnimator();
    if (!animator) return;
    animator->SetIKPositionWeight(ikGoal, 0.f);
    animator->SetIKRotationWeight(ikGoal, 0.f);
}

void IKController::OnAnimatorIK(int) {
    engine::Animator* animator = GetAnimator();
    if (!animator) return;
    // The reset runs before the targets, so a point set after ResetAllIK still gets full weight in
    // the same pass.
    if (_resetIKFlag) {
        for (AvatarIKGoal goal : {AvatarIKGoal::LeftHand, AvatarIKGoal::RightHand, AvatarIKGoal::LeftFoot,
                                  AvatarIKGoal::RightFoot})
            ResetIKForGoal(goal);
        _resetIKFlag = false;
    }
    for (const auto& [goal, target] : _ikTargetTable) {
        // A grip point destroyed with an old gun model leaves its goal where it was.
        const engine::Transform* point = target.Get();
        if (!point) continue;
        animator->SetIKPositionWeight(goal, 1.f);
        animator->SetIKRotationWeight(goal, 1.f);
        animator->SetIKPosition(goal, point->Position());
        animator->SetIKRotation(goal, point->Rotation());
    }
}
