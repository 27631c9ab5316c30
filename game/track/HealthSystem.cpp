/*
 * Subtracts damage without clamping, so 5 health hit for 8 leaves -3, and raises exactly one of
 * the two events per hit.
 */
#include "game/track/HealthSystem.h"

void HealthSystem::Initialize(float maxHealth) {
    maxHealth_ = currentHealth_ = maxHealth;
    isInitialized_ = true;
}

void HealthSystem::TakeDamage(float damage) {
    currentHealth_ -= damage;
    if (currentHealth_ <= 0.f)
        OnBecomeDead.Raise();
    else
        OnHealthDecreased.Raise(currentHealth_, damage);
}

void HealthSystem::OnDestroy() {
    OnHealthDecreased.Clear();
    OnBecomeDead.Clear();
}
