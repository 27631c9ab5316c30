/*
 * Starts the endless patrol once the base obstacle is set up, and ends it on destruction.
 */
#include "game/track/ObstacleDynamic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"

void ObstacleDynamic::OnInitialize() {
    ObstacleWithHealth::OnInitialize();
    engine::Transform* moving = movingObject.Get();
    if (!moving) {
        engine::LogError("Obstacle \"", gameObject().Path(), "\" has no moving part; it stands still");
        return;
    }
    moving->SetLocalPosition(start);
    const float distance = glm::length(end - start);
    // The negated test also rejects a NaN speed, and a near-zero distance would give a leg of no
    // length. In these cases the part rests at start. Otherwise 6 units at speed 2 take 3 s each
    // way.
    if (!(moveSpeed > 0.f) || !engine::math::IsFinite(moveSpeed) || distance <= engine::math::Epsilon) return;
    // Each loop plays the last one backwards: there and back again, for ever.
    _patrolTweener = engine::Tweens::LocalMove(*moving, end, distance / moveSpeed)
                         .SetEase(ease)
                         .SetLoops(-1, engine::LoopType::Yoyo)
                         .SetLink(*this)
                         .Play();
}

void ObstacleDynamic::OnDestroy() {
    ObstacleWithHealth::OnDestroy();
    _patrolTweener.Kill();
}
