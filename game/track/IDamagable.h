#pragma once

// Something that loses health when hit.
class IDamagable {
public:
    virtual ~IDamagable() = default;
    virtual float MaxHealth() const = 0;
    virtual float CurrentHealth() const = 0;
    virtual void TakeDamage(float damage) = 0;
};
