/*
 * Carries a road block from set-up through damage to breaking. Each hit lowers the health and
 * replaces one sink tween, found by its id. When the health runs out, Kill moves the money stack
 * and the particles out of the block before destroying it, because children would go with it.
 */
#include "game/ending/PreEndingRoadBreakable.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/tween/Tweens.h"
#include "game/support/AudioManager.h"

namespace {
constexpr float SinkDuration = 0.15f;
constexpr float StackPopDuration = 0.5f;
// The trigger is a little wider than the block so a player brushing its side still stops.
constexpr float TriggerExtraWidth = 0.3f;
}  // namespace

void PreEndingRoadBreakable::Initialize(int health, float moneyReward) {
    _currentHealth = _maxHealth = health;
    _moneyReward = moneyReward;
    // A BoxCollider already on the object is kept as it is. The one built here is centred at half
    // the height, so its bottom lies at the block's origin.
    if (!GetComponent<engine::BoxCollider>()) {
        auto* box = gameObject().AddComponent<engine::BoxCollider>();
        box->SetCenter({0.f, objectHeight * 0.5f, 0.f});
        box->SetSize({objectWidth + TriggerExtraWidth, objectHeight, objectLength});
        box->SetIsTrigger(true);
    }
    if (engine::WorldText* text = healthText.Get()) text->SetText(engine::ToString(_currentHealth));
    if (const engine::MeshRenderer* renderer = breakableRenderer.Get())
        _rendererHeight = renderer->WorldBounds().Size().y;
    if (PreEndingRoadCollectable* stack = finishRoadCollectable.Get()) {
        // Inactive so that it cannot be collected inside the block, and at zero scale so that Kill
        // can grow it to full size.
        stack->Initialize(moneyReward);
        stack->SetActiveState(false);
        stack->transform().SetLocalScale(engine::Vec3(0.f));
    }
    isInitialized_ = true;
}

std::string PreEndingRoadBreakable::SinkTweenId() const {
    // The instance id keeps blocks apart; with the key alone, a hit on one block would stop the
    // sinking of others.
    return engine::Concat(gameObject().InstanceId(), TweenerIdKey);
}

void PreEndingRoadBreakable::TakeDamage(int damage) {
    if (_currentHealth <= 0) return;
    _currentHealth -= damage;
    if (engine::WorldText* text = healthText.Get()) text->SetText(engine::ToString(_currentHealth));
    UpdateSinking();
    AudioManager::PlaySound(SoundID::ProjectileHit);
    if (_currentHealth <= 0) Kill();
}

void PreEndingRoadBreakable::UpdateSinking() {
    // The running move is stopped first, so two tweens never pull the renderer to different
    // heights.
    engine::Tweens::KillById(SinkTweenId(), false, &scene());
    engine::MeshRenderer* renderer = breakableRenderer.Get();
    if (!renderer) return;
    // With 25 of 100 health left the share is 0.25, and a height of 2 gives a target of 2 * (0.25
    // - 1) = -1.5. Overkill is clamped to 0, which means fully sunk at -2.
    const float share =
        _maxHealth > 0 ? std::clamp(static_cast<float>(_currentHealth) / _maxHealth, 0.f, 1.f) : 0.f;
    engine::Tweens::LocalMoveY(renderer->transform(), _rendererHeight * (share - 1.f), SinkDuration)
        .SetId(SinkTweenId())
        .SetLink(gameObject())
        .OnComplete([self = engine::Handle<PreEndingRoadBreakable>(this)] {
            // Held as a handle, since the block may be gone by the time the tween completes.
            if (self && !self->IsAlive()) self->scene().Destroy(&self->gameObject());
        });
}

void PreEndingRoadBreakable::Kill() {
    if (PreEndingRoadCollectable* stack = finishRoadCollectable.Get()) {
        engine::Tweens::Scale(stack->transform(), 1.f, StackPopDuration)
            .SetEase(engine::Ease::OutBack)
            .SetLink(stack->gameObject());
        stack->SetActiveState(true);
        // Moved to the block's parent, so the stack stays on the road when the block is destroyed.
        stack->transform().SetParent(transform().Parent(), true);
    }
    if (engine::ParticleSystem* particles = destroyParticle.Get()) {
        // Detached so the burst can play on without the block; the stop action then removes it.
        particles->transform().SetParent(nullptr, true);
        particles->stopAction = engine::ParticleStopAction::Destroy;
        particles->Play();
    }
    AudioManager::PlaySound(SoundID::Break);
    engine::Tweens::KillById(SinkTweenId(), false, &scene());
    scene().Destroy(&gameObject());
}
