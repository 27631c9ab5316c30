/*
 * Spins a part of an obstacle with one endless tween. Awake turns the chosen axis into a vector
 * and has to run before StartRotation, which builds the tween; StopRotation only pauses it.
 */
#include "game/track/ObstacleRotator.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"

void ObstacleRotator::Awake() {
    switch (rotationAxis) {
        case Axis::X:
            _rotationAxis = engine::math::Right;
            break;
        case Axis::Y:
            _rotationAxis = engine::math::Up;
            break;
        case Axis::Z:
            _rotationAxis = engine::math::Forward;
            break;
        default:
            // The axis vector stays zero here, which is what StartRotation tests for.
            engine::LogError("\"", gameObject().Path(), "\": rotation axis ", static_cast<int>(rotationAxis),
                             " is none of X, Y, Z; the obstacle does not spin");
    }
}

void ObstacleRotator::StartRotation() {
    engine::Transform* target = rotatingObject.Get();
    if (!target || _rotationAxis == engine::math::Zero || rotationSpeed == 0.f ||
        !engine::math::IsFinite(rotationSpeed))
        return;
    // A restart replaces the old tween, paused or not; otherwise two would turn the same part.
    _rotationTweener.Kill();
    // One full turn per loop, each loop going on from the last, so the spin never jumps. A negative
    // speed turns the other way.
    const float turn = rotationSpeed > 0.f ? 360.f : -360.f;
    // The sign lives in the turn, so the duration stays positive: 90 gives 360 degrees in 4 s, and
    // -180 gives -360 degrees in 2 s.
    _rotationTweener = engine::Tweens::RotateAdd(*target, _rotationAxis, turn,
                                                 360.f / std::fabs(rotationSpeed), engine::Space::Self)
                           .SetEase(engine::Ease::Linear)
                           .SetLoops(-1, engine::LoopType::Incremental)
                           .SetLink(*this)
                           .Play();
}

void ObstacleRotator::StopRotation() {
    if (_rotationTweener.IsActive() && _rotationTweener.IsPlaying()) _rotationTweener.Pause();
}

void ObstacleRotator::OnDestroy() {
    _rotationTweener.Kill();
}
