#pragma once
#include <map>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"

// Pulls the character's limbs to target points during the animator's IK pass.
class IKController final : public engine::Component {
public:
    void SetIKPoint(engine::AvatarIKGoal ikGoal, engine::Transform* targetPoint);
    void ResetAllIK();
    void ResetIKForGoal(engine::AvatarIKGoal ikGoal);
    void OnAnimatorIK(int layerIndex);

protected:
    void Awake() override;

private:
    // The animator on the same object, looked up once.
    engine::Animator* GetAnimator();

    engine::Handle<engine::Animator> _animator;
    bool _animatorLookedUp = false;
    std::map<engine::AvatarIKGoal, engine::Handle<engine::Transform>> _ikTargetTable;
    bool _resetIKFlag = false;
};
