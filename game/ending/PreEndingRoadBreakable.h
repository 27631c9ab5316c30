/*
 * Declares the state that links a block's set-up, its hits and its breaking. Health is 0 until
 * Initialize runs, so before that the block counts as broken and ignores damage. The four handles
 * may be empty, and the step that needs one is then skipped.
 */
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/WorldText.h"
#include "game/ending/PreEndingRoadCollectable.h"

// One block of the pre-ending road: shots wear its health down and sink it, and a broken block
// releases the money stack hidden inside it. Touching a standing block stops the run.
class PreEndingRoadBreakable final : public engine::Component {
public:
    // Joined to the object's instance id to name the sink tween.
    static constexpr const char* TweenerIdKey = "BreakableFall";

    engine::Handle<engine::WorldText> healthText;
    engine::Handle<engine::ParticleSystem> destroyParticle;
    engine::Handle<PreEndingRoadCollectable> finishRoadCollectable;
    // Without it the block still takes damage and breaks, but does not sink.
    engine::Handle<engine::MeshRenderer> breakableRenderer;
    // The size of the trigger that Initialize builds, which adds 0.3 to the width: 1 becomes 1.3.
    // Unused when the object already has a BoxCollider.
    float objectWidth = 1.f;
    float objectLength = 1.f;
    float objectHeight = 1.f;

    template <class V>
    void Reflect(V& v) {
        v("healthText", healthText);
        v("destroyParticle", destroyParticle);
        v("finishRoadCollectable", finishRoadCollectable);
        v("breakableRenderer", breakableRenderer);
        v("objectWidth", objectWidth, engine::FieldMarks::Ranged(0.f, 1000.f));
        v("objectLength", objectLength, engine::FieldMarks::Ranged(0.f, 1000.f));
        v("objectHeight", objectHeight, engine::FieldMarks::Ranged(0.f, 1000.f));
    }

    bool IsInitialized() const { return isInitialized_; }
    bool IsAlive() const { return _currentHealth > 0; }
    int CurrentHealth() const { return _currentHealth; }
    int MaxHealth() const { return _maxHealth; }
    float MoneyReward() const { return _moneyReward; }

    void Initialize(int health, float moneyReward);
    // Ignored once broken.
    void TakeDamage(int damage);
    // Breaks the block whatever health is left.
    void Kill();

private:
    std::string SinkTweenId() const;
    void UpdateSinking();

    // Can drop below zero: 5 health minus 8 damage leaves -3, so tests compare with zero instead
    // of looking for equality.
    int _currentHealth = 0;
    int _maxHealth = 0;
    float _moneyReward = 0.f;
    // The distance of a full sink, measured once in Initialize.
    float _rendererHeight = 0.f;
    bool isInitialized_ = false;
};
