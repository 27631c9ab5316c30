#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Animator.h"

// Feeds the player's state to the character's animator.
class PlayerAnimatorController final : public engine::Component {
public:
    engine::Handle<engine::Animator> animator;

    template <class V>
    void Reflect(V& v) {
        v("animator", animator);
    }

    // Fires the "IsHit" trigger.
    void SetHitAnim();
    // Sets the "IsMoving" bool.
    void SetMovingAnim(bool isMoving);

    static int IsMovingAnimParam();
    static int IsHitAnimParam();
};
