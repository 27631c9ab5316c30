#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/track/IDamagable.h"

// The health of an obstacle: every hit takes some away; at or below zero it is dead, and every
// further hit says so again.
class HealthSystem final : public engine::Component, public IDamagable {
public:
    bool IsInitialized() const { return isInitialized_; }
    float MaxHealth() const override { return maxHealth_; }
    float CurrentHealth() const override { return currentHealth_; }

    void Initialize(float maxHealth);
    void TakeDamage(float damage) override;

    // After a hit that leaves health above zero: (new health, damage).
    engine::Event<float, float> OnHealthDecreased;
    // After a hit that leaves health at or below zero.
    engine::Event<> OnBecomeDead;

protected:
    void OnDestroy() override;

private:
    float maxHealth_ = 0.f;
    float currentHealth_ = 0.f;
    bool isInitialized_ = false;
};
