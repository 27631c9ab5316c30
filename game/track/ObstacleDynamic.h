/*
 * Declares the patrolling obstacle and its level data. The reflected fields must be filled before
 * OnInitialize, which reads them once to build the tween; later changes to them do not alter a
 * running patrol.
 */
#pragma once
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "game/track/ObstacleWithHealth.h"

// An obstacle whose moving part patrols back and forth between two local positions.
class ObstacleDynamic final : public ObstacleWithHealth {
public:
    engine::Handle<engine::Transform> movingObject;
    engine::Vec3 start{0.f};
    engine::Vec3 end{0.f};
    // This is the average over one leg, since the ease varies the pace along the way.
    float moveSpeed = 2.f;  // units per second
    engine::Ease ease = engine::Ease::InOutSine;

    template <class V>
    void Reflect(V& v) {
        ObstacleWithHealth::Reflect(v);
        v("movingObject", movingObject);
        v("start", start);
        v("end", end);
        v("moveSpeed", moveSpeed);
        v("ease", ease);
    }

    ::MovementType MovementType() const override { return ::MovementType::Dynamic; }

protected:
    void OnInitialize() override;
    void OnDestroy() override;

private:
    // Kept so that OnDestroy can stop the endless loop.
    engine::Tween _patrolTweener;
};
