#include "game/ui/CurrencyHudWidget.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/support/GenericUtilities.h"

namespace {

// The whole part as an int, saturating, so a huge or broken amount still shows something.
int WholeAmount(float amount) {
    if (std::isnan(amount)) return 0;
    const double whole = std::floor(static_cast<double>(amount));
    return static_cast<int>(std::clamp(whole, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

}  // namespace

void CurrencyHudWidget::SetCurrencyAmount(float amount) {
    if (!std::isfinite(amount)) {
        engine::LogError("\"", gameObject().Path(),
                         "\": money amount is not a number; the counter keeps its value");
        return;
    }
    _currencyAmountTextTarget = amount;
    _currencyAmountTextIncrease = 0.f;
    UpdateCurrencyAmount(amount);
}

void CurrencyHudWidget::AddCurrencyLightMode(float addAmount) {
    AddToTarget(addAmount);
}

void CurrencyHudWidget::AddCurrencyWithAnimation(float addAmount, const engine::Vec2&, float, int) {
    AddToTarget(addAmount);
}

void CurrencyHudWidget::AddToTarget(float amount) {
    if (!std::isfinite(amount)) {
        engine::LogError("\"", gameObject().Path(), "\": money gain is not a number; it is not shown");
        return;
    }
    _currencyIconAnimationFactor = 1.f;
    _currencyAmountTextTarget += amount;
    const float duration = textIncreaseDuration > 0.f ? textIncreaseDuration : engine::math::Epsilon;
    _currencyAmountTextIncrease = std::ceil((_currencyAmountTextTarget - _currencyAmount) / duration);
}

void CurrencyHudWidget::UpdateCurrencyAmount(float amount) {
    _currencyAmount = amount;
    if (currencyAmountText)
        currencyAmountText->SetText(GenericUtilities::KiloFormatNumber(WholeAmount(amount)));
}

void CurrencyHudWidget::Update() {
    const float dt = engine::Time::DeltaTime();
    UpdateIconPop(dt);
    UpdateCounting(dt);
}

void CurrencyHudWidget::UpdateIconPop(float dt) {
    if (engine::math::Approximately(_currencyIconAnimationFactor, 0.f)) return;
    engine::Transform* icon = currencyIconImage ? &currencyIconImage->transform() : nullptr;
    if (icon)
        icon->SetLocalScale(
            engine::Vec3(1.f + (iconPopScale - 1.f) * std::clamp(_currencyIconAnimationFactor, 0.f, 1.f)));
    _currencyIconAnimationFactor -= iconPopSpeed * dt;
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
    next = _currencyAmountTextIncrease >= 0.f ? std::min(next, _currencyAmountTextTarget)
                                              : std::max(next, _currencyAmountTextTarget);
    // Close enough is the target itself: the label floors, and 119.9999 must not read 119.
    const bool arrived = engine::math::Approximately(next, _currencyAmountTextTarget);
    UpdateCurrencyAmount(arrived ? _currencyAmountTextTarget : next);
    if (arrived) OnCurrencyAddAnimationFinished.Raise();
}

void CurrencyHudWidget::OnDestroy() {
    OnCurrencyParticleMovementFinished.Clear();
    OnCurrencyAddAnimationFinished.Clear();
}
