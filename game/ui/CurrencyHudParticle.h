#pragma once
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
}

// One coin of a money blast: bursts out of the point of gain, brakes, then accelerates towards
// its destination and reports the money it carries once it passes it. Moved by hand every frame
// by its widget rather than by tweens, so a blast of twenty coins costs no tween records.
class CurrencyHudParticle {
public:
    CurrencyHudParticle(engine::Image& image, float moveAcceleration, float maxSpeed);
    CurrencyHudParticle(const CurrencyHudParticle&) = delete;
    CurrencyHudParticle& operator=(const CurrencyHudParticle&) = delete;

    bool IsActive() const { return isActive_; }
    engine::Image* Image() const { return image_.Get(); }
    int CarriedCurrency() const { return carriedCurrency_; }
    bool IsBurstActive() const;

    void SetActive(bool active);
    void SetLocalScale(float localScale);
    void StartAnimation(int carriedCurrency, const engine::Vec2& startPosition,
                        const engine::Vec2& destination, float burstStartSpeed, float burstBrake,
                        float burstDuration);
    // One frame of motion; nothing while inactive.
    void Step(float dt);

    // (carried currency) once the coin has passed its destination.
    engine::Event<int> OnMovementFinished;

private:
    engine::Vec2 Position() const;
    void SetPosition(const engine::Vec2& position);

    engine::Handle<engine::Image> image_;
    bool isActive_ = false;
    int carriedCurrency_ = 0;
    bool _preIsBurstActive = false;
    double _activateTime = 0.0;
    float _burstBrake = 0.f;
    float _burstDuration = 0.f;
    float _moveAcceleration = 0.f;
    float _maxSpeed = 0.f;
    engine::Vec2 _velocity{0.f};
    engine::Vec2 _destination{0.f};
    engine::Vec2 _firstDestinationDirection{0.f};
    engine::Vec2 _originalImageSize{0.f};
};
