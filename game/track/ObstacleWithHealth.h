#pragma once
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "game/track/HealthSystem.h"
#include "game/track/ObstacleBase.h"
#include "game/track/ObstacleRotator.h"

// An ordinary obstacle: every touch by the player costs it one point of health, and it goes once
// the health is gone. Part of it may spin.
class ObstacleWithHealth : public ObstacleBase {
public:
    engine::Handle<HealthSystem> healthSystem;
    engine::Handle<ObstacleRotator> rotator;  // optional

    template <class V>
    void Reflect(V& v) {
        v("healthSystem", healthSystem);
        v("rotator", rotator);
    }

    void OnTriggerEnter(engine::Collider& other) override;

protected:
    void OnInitialize() override;
};
