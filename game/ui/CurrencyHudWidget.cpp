/*
 * Keeps a displayed amount and a target amount, and moves the first toward the second in Update.
 * Gains raise the target either directly or through pooled coins, whose finish event adds the
 * share they carry. Awake finds the canvas and fills the pool, which grows when a gain needs more
 * coins than are idle. Setting an amount drops the coins in flight, while disabling the widget
 * adds their money to the target and shows the result at once.
 */
#include "game/ui/CurrencyHudWidget.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "game/support/GenericUtilities.h"

namespace {

// The whole part as an int, saturating, so a huge or broken amount still shows something.
int WholeAmount(float amount) {
    // NaN would pass through the floor and the clamp, and converting it to int is undefined.
    if (std::isnan(amount)) return 0;
    const double whole = std::floor(static_cast<double>(amount));
    // Clamped as double because INT_MAX has no exact float value: it would round up to 2147483648,
    // which is out of range for int.
    return static_cast<int>(std::clamp(whole, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

}  // namespace

void CurrencyHudWidget::Awake() {
    _canvas = GetComponentInParent<engine::Canvas>();
    if (!particleContainer)
        engine::LogError("\"", gameObject().Path(),
                         "\": no particle container; gains are counted without coins");
    CreateParticlePool();
}

void CurrencyHudWidget::CreateParticlePool() {
    if (!particleContainer) return;
    for (int i = 0; i < groupParticleCount; ++i) CreateCurrencyParticle();
}

CurrencyHudParticle& CurrencyHudWidget::CreateCurrencyParticle() {
    engine::GameObject* object = scene().CreateGameObject("CurrencyHudParticle");
    auto* rect = object->AddComponent<engine::RectTransform>();
    object->transform().SetParent(&particleContainer->transform(), false);
    object->transform().SetLocalPosition(engine::Vec3(0.f));
    object->transform().SetLocalScale(engine::Vec3(1.f));
    auto* image = object->AddComponent<engine::Image>();
    if (currencyIconImage) image->sprite = currencyIconImage->sprite;
    image->SetRaycastTarget(false);
    // Must come before the particle is built, whose constructor takes this size as the base for
    // later scaling.
    rect->SetSizeDelta(image->sprite.PixelSize());
    // The pool holds pointers, so the returned reference stays valid when the vector grows.
    auto& particle = *_currencyAddAnimationParticlePool.emplace_back(
        std::make_unique<CurrencyHudParticle>(*image, particleMoveAcceleration, maxParticleSpeed));
    // Subscribed once for the coin's whole life; starting it again needs no new subscription.
    particle.OnMovementFinished.Subscribe(this, &CurrencyHudWidget::CurrencyParticle_OnMovementFinished);
    return particle;
}

int CurrencyHudWidget::CalculateInactiveParticleCount() const {
    return static_cast<int>(std::count_if(_currencyAddAnimationParticlePool.begin(),
                                          _currencyAddAnimationParticlePool.end(),
                                          [](const auto& particle) { return !particle->IsActive(); }));
}

void CurrencyHudWidget::SetCurrencyAmount(float amount) {
    if (!std::isfinite(amount)) {
        engine::LogError("\"", gameObject().Path(),
                         "\": money amount is not a number; the counter keeps its value");
        return;
    }
    // Deactivating a coin raises no finish event, so its money is not added on top of the amount
    // set here.
    for (const auto& particle : _currencyAddAnimationParticlePool) particle->SetActive(false);
    _currencyAmountTextTarget = amount;
    _currencyAmountTextIncrease = 0.f;
    UpdateCurrencyAmount(amount);
}

void CurrencyHudWidget::AddCurrencyLightMode(float addAmount) {
    AddToTarget(addAmount);
}

void CurrencyHudWidget::AddCurrencyWithAnimation(float addAmount, const engine::Vec2& popScreenPosition,
                                                 float extraScale, int exactParticleCount) {
    // Checked before any coin starts, since the amount is split into shares that are converted to
    // int.
    if (!std::isfinite(addAmount)) {
        engine::LogError("\"", gameObject().Path(), "\": money gain is not a number; it is not shown");
        return;
    }
    // Without a container there is nowhere to fly, so the gain goes straight to the counter.
    if (!particleContainer) {
        AddToTarget(addAmount);
        return;
    }
    const engine::Vec2 destination(0.f);
    const engine::Vec2 start = StartPointOf(popScreenPosition);
    const int count = exactParticleCount != 0 ? exactParticleCount : ParticleCountFor(addAmount);
    // The pool is filled up before the loop below, which then finds enough idle coins and never
    // changes the vector it walks. With 20 coins of which 12 are in flight, a gain that needs 20
    // creates 12 more.
    for (int missing = count - CalculateInactiveParticleCount(); missing > 0; --missing)
        CreateCurrencyParticle();

    // Coin k carries the step of the cumulative share, so the shares add up to the gain's ceiling.
    int started = 0;
    double delivered = 0.0;
    for (const auto& particle : _currencyAddAnimationParticlePool) {
        if (started >= count) break;
        if (particle->IsActive()) continue;
        const double share = std::clamp(double(started + 1) / double(count), 0.0, 1.0);
        // A gain of 10 over 4 coins gives running totals of 3, 5, 8 and 10, so the coins carry 3,
        // 2, 3 and 2.
        const double cumulative = std::ceil(share * static_cast<double>(addAmount));
        particle->SetLocalScale(extraScale);
        particle->StartAnimation(WholeAmount(static_cast<float>(cumulative - delivered)), start, destination,
                                 particleBurstStartSpeed, particleBurstBrakeLerp, particleBurstDuration);
        delivered = cumulative;
        ++started;
    }
}

int CurrencyHudWidget::ParticleCountFor(float addAmount) const {
    if (maxParticleCurrencyAmount < 1) return groupParticleCount;
    const float share = std::clamp(addAmount / static_cast<float>(maxParticleCurrencyAmount), 0.f, 1.f);
    // Rounding up gives even a tiny gain one coin: with a maximum of 100 and groups of 20, a gain
    // of 3 yields 0.6 and takes 1 coin, while 100 or more takes all 20.
    return static_cast<int>(std::ceil(share * static_cast<float>(groupParticleCount)));
}

// Converts the screen point into the container's local space, where the coins are placed. If that
// fails, the coins start from the local origin, so the gain still reaches the counter.
engine::Vec2 CurrencyHudWidget::StartPointOf(const engine::Vec2& popScreenPosition) const {
    const auto* container = particleContainer->GetComponent<engine::RectTransform>();
    const engine::Canvas* canvas = _canvas.Get();
    engine::Vec2 local(0.f);
    if (!container || !engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
                          *container, popScreenPosition, canvas ? canvas->EventCamera() : nullptr, local)) {
        engine::LogError("Currency Hud Widget, ScreenPointToLocalPointInRectangle failed for position (",
                         popScreenPosition.x, ", ", popScreenPosition.y, ")");
        return engine::Vec2(0.f);
    }
    return local;
}

void CurrencyHudWidget::CurrencyParticle_OnMovementFinished(int carriedCurrency) {
    // The target is raised first, so listeners of the event below already read the new
    // TargetAmount.
    AddToTarget(static_cast<float>(carriedCurrency));
    OnCurrencyParticleMovementFinished.Raise();
}

void CurrencyHudWidget::AddToTarget(float amount) {
    if (!std::isfinite(amount)) {
        engine::LogError("\"", gameObject().Path(), "\": money gain is not a number; it is not shown");
        return;
    }
    _currencyIconAnimationFactor = 1.f;
    _currencyAmountTextTarget += amount;
    // A duration of zero or less becomes a tiny one, which avoids dividing by zero and makes the
    // count all but immediate.
    const float duration = textIncreaseDuration > 0.f ? textIncreaseDuration : engine::math::Epsilon;
    // The rate covers the whole remaining gap, so a gain that arrives during a count restarts the
    // duration. Going from 100 to 150 in 0.5 s gives 100 per second. A negative gap smaller than
    // the duration rounds up to zero, the case UpdateCounting handles by jumping.
    _currencyAmountTextIncrease = std::ceil((_currencyAmountTextTarget - _currencyAmount) / duration);
}

void CurrencyHudWidget::UpdateCurrencyAmount(float amount) {
    _currencyAmount = amount;
    if (currencyAmountText)
        currencyAmountText->SetText(GenericUtilities::KiloFormatNumber(WholeAmount(amount)));
}

void CurrencyHudWidget::Update() {
    const float dt = engine::Time::DeltaTime();
    // Coins move first, so money that lands in this frame starts the icon pop and the counting in
    // the same frame.
    for (const auto& particle : _currencyAddAnimationParticlePool) particle->Step(dt);
    UpdateIconPop(dt);
    UpdateCounting(dt);
}

void CurrencyHudWidget::UpdateIconPop(float dt) {
    if (engine::math::Approximately(_currencyIconAnimationFactor, 0.f)) return;
    engine::Transform* icon = currencyIconImage ? &currencyIconImage->transform() : nullptr;
    // A factor of 1 gives the full pop scale and 0 the normal size: with a pop scale of 1.3, half
    // the factor gives 1.15. At a speed of 10 the pop lasts about 0.1 s.
    if (icon)
        icon->SetLocalScale(
            engine::Vec3(1.f + (iconPopScale - 1.f) * std::clamp(_currencyIconAnimationFactor, 0.f, 1.f)));
    _currencyIconAnimationFactor -= iconPopSpeed * dt;
    // The scale above was set from the factor before its decrease, so the end needs its own reset
    // to exactly 1.
    if (_currencyIconAnimationFactor < 0.f) {
        _currencyIconAnimationFactor = 0.f;
        if (icon) icon->SetLocalScale(engine::Vec3(1.f));
    }
}

void CurrencyHudWidget::UpdateCounting(float dt) {
    if (engine::math::Approximately(_currencyAmount, _currencyAmountTextTarget)) return;
    // A rate rounded to zero would never arrive: jump instead.
    float next = _currencyAmountTextIncrease == 0.f ? _currencyAmountTextTarget
                                                    : _currencyAmount + _currencyAmountTextIncrease * dt;
    // Holds the count at the target from either side. At 100 per second, 119.5 plus a frame of
    // 0.016 s would show 121.1 for a target of 120.
    next = _currencyAmountTextIncrease >= 0.f ? std::min(next, _currencyAmountTextTarget)
                                              : std::max(next, _currencyAmountTextTarget);
    // Close enough is the target itself: the label floors, and 119.9999 must not read 119.
    const bool arrived = engine::math::Approximately(next, _currencyAmountTextTarget);
    UpdateCurrencyAmount(arrived ? _currencyAmountTextTarget : next);
    // Raised after the label shows the final value, and once per count, because the next frame
    // leaves at the first test. SetCurrencyAmount and OnDisable set the display directly and do
    // not raise it.
    if (arrived) OnCurrencyAddAnimationFinished.Raise();
}

void CurrencyHudWidget::OnDisable() {
    // Money in flight is paid out at once, so a hidden counter never loses it.
    for (const auto& particle : _currencyAddAnimationParticlePool) {
        if (!particle->IsActive()) continue;
        // Added to the target directly instead of through the finish event, so listeners are not
        // told of coins that never landed.
        _currencyAmountTextTarget += static_cast<float>(particle->CarriedCurrency());
        particle->SetActive(false);
    }
    UpdateCurrencyAmount(_currencyAmountTextTarget);
}

void CurrencyHudWidget::OnDestroy() {
    OnCurrencyParticleMovementFinished.Clear();
    OnCurrencyAddAnimationFinished.Clear();
}
