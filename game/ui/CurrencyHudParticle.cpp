/*
 * Flies one coin in two phases told apart by game time: a burst in a random direction that is
 * braked, then a pull toward the destination, capped at the maximum speed. StartAnimation sets up
 * the flight and Step advances it, reading and writing the image's anchored position, so the rect
 * itself holds the coin's place. An inactive coin is only made transparent and moved to the
 * origin, which lets its owner start it again.
 */
#include "game/ui/CurrencyHudParticle.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

CurrencyHudParticle::CurrencyHudParticle(engine::Image& image, float moveAcceleration, float maxSpeed)
    : image_(&image), _moveAcceleration(moveAcceleration), _maxSpeed(maxSpeed) {
    // SetLocalScale multiplies this remembered size, so scales given for several flights do not
    // compound.
    if (const auto* rect = image.GetComponent<engine::RectTransform>())
        _originalImageSize = rect->sizeDelta();
    SetActive(false);
}

bool CurrencyHudParticle::IsBurstActive() const {
    return engine::Time::GameTime() - _activateTime < static_cast<double>(_burstDuration);
}

void CurrencyHudParticle::SetActive(bool active) {
    isActive_ = active;
    if (engine::Image* image = image_.Get()) image->color = engine::Color(1.f, 1.f, 1.f, active ? 1.f : 0.f);
    if (!active) SetPosition(engine::Vec2(0.f));
}

void CurrencyHudParticle::SetLocalScale(float localScale) {
    if (engine::Image* image = image_.Get())
        if (auto* rect = image->GetComponent<engine::RectTransform>())
            rect->SetSizeDelta(_originalImageSize * localScale);
}

engine::Vec2 CurrencyHudParticle::Position() const {
    const engine::Image* image = image_.Get();
    const auto* rect = image ? image->GetComponent<engine::RectTransform>() : nullptr;
    return rect ? rect->anchoredPosition() : engine::Vec2(0.f);
}

void CurrencyHudParticle::SetPosition(const engine::Vec2& position) {
    if (engine::Image* image = image_.Get())
        if (auto* rect = image->GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition(position);
}

void CurrencyHudParticle::StartAnimation(int carriedCurrency, const engine::Vec2& startPosition,
                                         const engine::Vec2& destination, float burstStartSpeed,
                                         float burstBrake, float burstDuration) {
    carriedCurrency_ = carriedCurrency;
    _burstBrake = burstBrake;
    _burstDuration = burstDuration;
    _velocity = engine::Random::Global().InsideUnitCircle() * burstStartSpeed;
    _destination = destination;
    // A direction left from the coin's last flight would end this one at its start.
    _firstDestinationDirection = engine::Vec2(0.f);
    _activateTime = engine::Time::GameTime();
    _preIsBurstActive = true;
    SetPosition(startPosition);
    SetActive(true);
}

void CurrencyHudParticle::Step(float dt) {
    if (!isActive_) return;
    engine::Vec2 position = Position();
    if (IsBurstActive()) {
        // The clamp keeps a long frame from reversing the velocity: with a brake of 6, a frame of
        // 0.1 s leaves 0.4 of the speed and one of 0.2 s leaves none.
        _velocity *= 1.f - std::clamp(_burstBrake * dt, 0.f, 1.f);
    } else {
        // Runs once, on the first step after the burst, to fix the direction that the arrival test
        // below compares against.
        if (_preIsBurstActive) {
            _preIsBurstActive = false;
            _firstDestinationDirection = engine::math::Normalize(_destination - position);
        }
        _velocity += engine::math::Normalize(_destination - position) * (_moveAcceleration * dt);
        const float speed = glm::length(_velocity);
        if (speed > _maxSpeed) _velocity *= _maxSpeed / speed;
    }
    position += _velocity * dt;
    SetPosition(position);
    // The dot product turns negative once the coin is beyond the destination as seen from where
    // the burst ended, so a fast coin that jumps over the exact point still arrives. During the
    // burst the stored direction is zero and the test cannot pass.
    if (glm::dot(engine::math::Normalize(_destination - position), _firstDestinationDirection) < 0.f) {
        // Freed before the event, so a listener already sees this coin as inactive.
        SetActive(false);
        OnMovementFinished.Raise(carriedCurrency_);
    }
}
