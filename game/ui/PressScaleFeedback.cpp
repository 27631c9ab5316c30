/*
 * State changes only set a target factor; Step moves the current factor toward it and writes the
 * scale.
 */
#include "game/ui/PressScaleFeedback.h"

#include <algorithm>

void PressScaleFeedback::OnStateChanged(engine::SelectionState state, bool instant) {
    _targetScaleFactor = state == engine::SelectionState::Pressed ? PressScaleFactor : 1.f;
    if (instant) _currentScaleFactor = _targetScaleFactor;
}

void PressScaleFeedback::Step(engine::Transform& transform, float deltaTime) {
    // A 0.02 s frame covers 0.02 * 20 = 0.4 of the gap; the clamp keeps frames longer than 0.05 s
    // from overshooting.
    _currentScaleFactor +=
        (_targetScaleFactor - _currentScaleFactor) * std::clamp(deltaTime * EaseRate, 0.f, 1.f);
    transform.SetLocalScale(_originalScale * _currentScaleFactor);
}
