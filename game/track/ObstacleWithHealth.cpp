/*
 * Sets an obstacle's health from the game configs, ties running out of it to the base class's
 * destruction handler, and takes health off when the player's layer enters the trigger.
 */
#include "game/track/ObstacleWithHealth.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/core/GameConfigs.h"
#include "game/core/TagsAndLayers.h"

void ObstacleWithHealth::OnInitialize() {
    HealthSystem* health = healthSystem.Get();
    if (!health) {
        engine::LogError("Obstacle \"", gameObject().Path(), "\" has no health system; it never wears out");
    } else {
        // A touch costs 1, so the hit count serves directly as health: a count of 3 lasts three
        // touches.
        health->Initialize(static_cast<float>(GameConfigs::Current().ObstacleHitCount));
        health->OnBecomeDead.Subscribe(this, &ObstacleWithHealth::OnBeforeDestroyedMethod);
    }
    if (ObstacleRotator* spin = rotator.Get()) spin->StartRotation();
}

void ObstacleWithHealth::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().Layer() != TagsAndLayers::MainPlayerLayerIndex()) return;
    if (HealthSystem* health = healthSystem.Get()) health->TakeDamage(1.f);
}
