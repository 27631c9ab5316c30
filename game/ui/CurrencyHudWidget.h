#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// The money counter: shows an amount, counts up smoothly to gains and pops its coin icon.
class CurrencyHudWidget final : public engine::Component {
public:
    engine::Handle<engine::Image> currencyIconImage;
    engine::Handle<engine::Text> currencyAmountText;
    float iconPopSpeed = 10.f;
    float iconPopScale = 1.3f;
    float textIncreaseDuration = 0.5f;

    template <class V>
    void Reflect(V& v) {
        v("currencyIconImage", currencyIconImage);
        v("currencyAmountText", currencyAmountText);
        v("iconPopSpeed", iconPopSpeed);
        v("iconPopScale", iconPopScale);
        v("textIncreaseDuration", textIncreaseDuration);
    }

    // The value on display now, and the one it counts toward.
    float DisplayedAmount() const { return _currencyAmount; }
    float TargetAmount() const { return _currencyAmountTextTarget; }

    // Shows an amount at once.
    void SetCurrencyAmount(float amount);
    // Counts up by an amount with an icon pop.
    void AddCurrencyLightMode(float addAmount);
    // A gain seen at a screen point; counted like a light gain until the flying coins exist.
    void AddCurrencyWithAnimation(float addAmount, const engine::Vec2& popScreenPosition, float extraScale,
                                  int exactParticleCount);
    void UpdateCurrencyAmount(float amount);

    // One per coin reaching the counter.
    engine::Event<> OnCurrencyParticleMovementFinished;
    // When the display reaches its target.
    engine::Event<> OnCurrencyAddAnimationFinished;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void AddToTarget(float amount);
    void UpdateIconPop(float dt);
    void UpdateCounting(float dt);

    float _currencyAmount = 0.f;
    float _currencyIconAnimationFactor = 0.f;
    float _currencyAmountTextTarget = 0.f;
    float _currencyAmountTextIncrease = 0.f;
};
