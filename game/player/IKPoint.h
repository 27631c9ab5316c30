#pragma once
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"

// One limb goal and the point it reaches for, as level data lists them.
struct IKPoint {
    engine::Handle<engine::Transform> targetPoint;
    engine::AvatarIKGoal ikGoal = engine::AvatarIKGoal::LeftHand;

    template <class V>
    void Reflect(V& v) {
        v("targetPoint", targetPoint);
        v("ikGoal", ikGoal);
    }
};
