#pragma once
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/ui/Selectable.h"

// The shrink of a pressed button or toggle: the scale eases toward 92 % of the scene's scale while
// pressed and back when let go.
struct PressScaleFeedback {
    static constexpr float PressScaleFactor = 0.92f;
    static constexpr float EaseRate = 20.f;

    engine::Vec3 _originalScale{1.f};
    float _targetScaleFactor = 1.f;
    float _currentScaleFactor = 1.f;

    void Remember(const engine::Transform& transform) { _originalScale = transform.LocalScale(); }
    void OnStateChanged(engine::SelectionState state, bool instant);
    // Once a frame: eases the factor and scales the transform by it.
    void Step(engine::Transform& transform, float deltaTime);
};
