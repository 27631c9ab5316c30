/*
 * Flies a numbered shot from Prepare until a hit or the end of its range. Initialize builds one
 * paused shrink tween, and Prepare sets the motion and a timer that starts that tween for each
 * flight. Every frame the shot moves first and then casts a ray over the stretch just covered,
 * handing its value to the target found. A stopping hit and a finished shrink both end in Kill,
 * which releases the shot to its pool or destroys it.
 */
#include "game/player/Projectile.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ray.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/tween/Tweens.h"
#include "game/core/TagsAndLayers.h"
#include "game/ending/PreEndingRoadBreakable.h"
#include "game/runner/MiniGameItemBase.h"
#include "game/track/MathGate.h"
#include "game/track/ObstacleBase.h"
#include "game/track/ObstacleDice.h"
#include "game/track/ObstacleYearUpgradeGunItem.h"

uint32_t Projectile::HitFlags() {
    // Each layer index becomes one bit: layers 6 and 8 would give 64 + 256 = 320. A negative index
    // is skipped because shifting by it is undefined. The mask is built on the first call and then
    // kept, so the layer indices must be valid by then.
    static const uint32_t flags = [] {
        uint32_t mask = 0;
        for (const int layer :
             {TagsAndLayers::MathGateLayerIndex(), TagsAndLayers::PreEndingBreakableLayerIndex(),
              TagsAndLayers::MiniGameItemLayerIndex(), TagsAndLayers::ProjectileBlockerLayerIndex(),
              TagsAndLayers::ObstacleLayerIndex()})
            if (layer >= 0) mask |= 1u << layer;
        return mask;
    }();
    return flags;
}

void Projectile::Initialize() {
    CreateVanishTweener();
    isInitialized_ = true;
}

void Projectile::CreateVanishTweener() {
    // Auto-kill is off so the same tween can be restarted on every flight of a reused shot. It
    // stays paused until the flight timer fires.
    _vanishTweener = engine::Tweens::Scale(transform(), 0.f, vanishDuration)
                         .SetEase(vanishEase)
                         .SetAutoKill(false)
                         .SetLink(gameObject())
                         .OnComplete([this] { Kill(); })
                         .Pause();
}

void Projectile::Prepare(float travelSpeed, const engine::Vec3& travelDirection, float travelRange) {
    _travelSpeed = travelSpeed;
    hasHit_ = false;
    _travelDirection = travelDirection;
    engine::TimerScheduler& timers = scene().System<engine::TimerScheduler>();
    // A reused shot may still have the timer of an earlier flight, which would make it shrink too
    // soon.
    timers.Cancel(_aliveTimer);
    // A range of 30 at speed 20 gives 1.5 seconds. A speed of zero or less gives 0 instead of a
    // division by zero or a negative delay.
    const float flightSeconds = travelSpeed > 0.f ? travelRange / travelSpeed : 0.f;
    _aliveTimer = timers.Schedule(
        flightSeconds, [this] { _vanishTweener.Restart(); }, this);
}

void Projectile::SetProjectileValue(float value) {
    _value = value;
    PrepareText(value);
}

void Projectile::PrepareText(float value) {
    for (size_t i = 1; i < numbers.size(); ++i)
        if (engine::GameObject* number = numbers[i].Get()) number->SetActive(false);
    if (numbers.empty()) return;
    // Dice values can outgrow the numbers the template was made with: show the largest it has.
    const int last = static_cast<int>(numbers.size()) - 1;
    // With numbers 0 to 6, a value of 9 shows 6, and 2.5 shows 2 because halves round to even.
    // Only the display is limited; the value given to targets stays as set.
    const int shown = std::clamp(engine::math::RoundToEvenInt(value), 0, last);
    if (engine::GameObject* number = numbers[static_cast<size_t>(shown)].Get()) number->SetActive(true);
}

void Projectile::Kill() {
    if (!assignedPool_) {
        scene().Destroy(&gameObject());
        return;
    }
    scene().System<engine::TimerScheduler>().Cancel(_aliveTimer);
    // Completed without callbacks because the tween's own completion calls Kill. Running it here
    // would enter Kill again and release the shot twice.
    if (_vanishTweener.IsActive() && _vanishTweener.IsPlaying())
        _vanishTweener.Complete(engine::CompleteCallbacks::None);
    assignedPool_->Release(engine::Handle<Projectile>(this));
}

void Projectile::Update() {
    if (!isInitialized_) return;
    Travel();
    CheckHit(_beforeTranslatePosition, transform().Position());
}

void Projectile::Travel() {
    _beforeTranslatePosition = transform().Position();
    transform().SetPosition(_beforeTranslatePosition +
                            _travelDirection * (_travelSpeed * engine::Time::DeltaTime()));
}

void Projectile::CheckHit(const engine::Vec3& lastFramePosition, const engine::Vec3& thisFramePosition) {
    const engine::Vec3 moved = thisFramePosition - lastFramePosition;
    // Also the length of the ray, so only this frame's stretch is tested: speed 20 over a
    // 0.02-second frame sweeps 0.4 units.
    const float distance = glm::length(moved);
    // A shot that did not move (the game is paused) has nothing to sweep.
    if (!(distance > 0.f)) return;
    // Normalised here already: the ray is built without the constructor's second normalisation.
    engine::Ray ray;
    ray.origin = lastFramePosition;
    ray.direction = moved / distance;
    engine::RaycastHit hit;
    if (!scene().System<engine::PhysicsWorld>().Raycast(ray, hit, distance, HitFlags(),
                                                        engine::QueryTriggers::Collide))
        return;
    if (!DispatchHit(hit)) return;
    // Set before Kill, so code that runs on the release can already read it.
    hasHit_ = true;
    Kill();
}

// The first kind of target found on the hit object or its parents decides; a blocker only stops the
// shot. Anything else on these layers lets the shot fly on.
bool Projectile::DispatchHit(const engine::RaycastHit& hit) {
    engine::GameObject& target = hit.collider->gameObject();
    if (MathGate* gate = target.GetComponentInParent<MathGate>(true)) {
        gate->IncreaseGateValue(transform().Position(), _value);
        return true;
    }
    if (PreEndingRoadBreakable* block = target.GetComponentInParent<PreEndingRoadBreakable>(true)) {
        // Damage is a whole number, with 3.5 becoming 4 and 2.5 becoming 2. Gates and mini-game
        // items take the value unrounded.
        block->TakeDamage(engine::math::RoundToEvenInt(_value));
        return true;
    }
    if (MiniGameItemBase* item = target.GetComponentInParent<MiniGameItemBase>(true)) {
        item->IncreaseProgress(_value);
        return true;
    }
    // Tested after the lookups above, so a gate, block or mini-game item on the blocker layer
    // still takes its effect. An obstacle on that layer stops the shot without receiving OnHit.
    if (target.Layer() == TagsAndLayers::ProjectileBlockerLayerIndex()) return true;
    // Obstacles stop every shot; only dice obstacles take it, truncated to a whole number.
    if (ObstacleBase* obstacle = target.GetComponentInParent<ObstacleBase>(true)) {
        // The cast drops the fraction, so a value of 3.9 counts as 3.
        if (auto* dice = dynamic_cast<ObstacleDice*>(obstacle)) dice->OnHit(static_cast<int>(_value));
        if (auto* item = dynamic_cast<ObstacleYearUpgradeGunItem*>(obstacle))
            item->OnHit(static_cast<float>(static_cast<int>(_value)));
        return true;
    }
    return false;
}
