#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/CurrencyHudParticle.h"

namespace engine {
class Canvas;
}

// The money counter: shows an amount, counts up smoothly to gains and pops its coin icon. Gains
// seen at a point of the screen burst into coins there that fly to the counter, each adding its
// share as it arrives.
class CurrencyHudWidget final : public engine::Component {
public:
    engine::Handle<engine::Image> currencyIconImage;
    engine::Handle<engine::Text> currencyAmountText;
    // Parent of the coins; its local origin is where they fly to.
    engine::Handle<engine::CanvasGroup> particleContainer;
    int groupParticleCount = 20;
    // The gain that takes every coin of a group; 0 or less: every gain does.
    int maxParticleCurrencyAmount = 0;
    float particleBurstStartSpeed = 2000.f;
    float particleBurstBrakeLerp = 6.f;
    float particleBurstDuration = 0.5f;
    float particleMoveAcceleration = 25.f;
    float maxParticleSpeed = 2000.f;
    float iconPopSpeed = 10.f;
    float iconPopScale = 1.3f;
    float textIncreaseDuration = 0.5f;

    template <class V>
    void Reflect(V& v) {
        v("currencyIconImage", currencyIconImage);
        v("currencyAmountText", currencyAmountText);
        v("particleContainer", particleContainer);
        v("groupParticleCount", groupParticleCount);
        v("maxParticleCurrencyAmount", maxParticleCurrencyAmount);
        v("particleBurstStartSpeed", particleBurstStartSpeed);
        v("particleBurstBrakeLerp", particleBurstBrakeLerp);
        v("particleBurstDuration", particleBurstDuration);
        v("particleMoveAcceleration", particleMoveAcceleration);
        v("maxParticleSpeed", maxParticleSpeed);
        v("iconPopSpeed", iconPopSpeed);
        v("iconPopScale", iconPopScale);
        v("textIncreaseDuration", textIncreaseDuration);
    }

    // The value on display now, and the one it counts toward.
    float DisplayedAmount() const { return _currencyAmount; }
    float TargetAmount() const { return _currencyAmountTextTarget; }

    const std::vector<std::unique_ptr<CurrencyHudParticle>>& ParticlePool() const {
        return _currencyAddAnimationParticlePool;
    }

    // Shows an amount at once; coins in flight are dropped, the amount given is final.
    void SetCurrencyAmount(float amount);
    // Counts up by an amount with an icon pop.
    void AddCurrencyLightMode(float addAmount);
    // Coins from a screen point; `exactParticleCount` 0 lets the amount choose how many.
    void AddCurrencyWithAnimation(float addAmount, const engine::Vec2& popScreenPosition, float extraScale,
                                  int exactParticleCount);
    void UpdateCurrencyAmount(float amount);
    int CalculateInactiveParticleCount() const;
    void CreateParticlePool();
    CurrencyHudParticle& CreateCurrencyParticle();

    // One per coin reaching the counter.
    engine::Event<> OnCurrencyParticleMovementFinished;
    // When the display reaches its target.
    engine::Event<> OnCurrencyAddAnimationFinished;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void CurrencyParticle_OnMovementFinished(int carriedCurrency);
    // How many coins a gain takes.
    int ParticleCountFor(float addAmount) const;
    engine::Vec2 StartPointOf(const engine::Vec2& popScreenPosition) const;
    void AddToTarget(float amount);
    void UpdateIconPop(float dt);
    void UpdateCounting(float dt);

    float _currencyAmount = 0.f;
    float _currencyIconAnimationFactor = 0.f;
    float _currencyAmountTextTarget = 0.f;
    float _currencyAmountTextIncrease = 0.f;
    engine::Handle<engine::Canvas> _canvas;
    std::vector<std::unique_ptr<CurrencyHudParticle>> _currencyAddAnimationParticlePool;
};
