#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TemplateRef.h"

namespace engine {
class Collider;
}

// The money stack inside a pre-ending block (and dropped by year items): once released, the player
// running through it collects its money.
class PreEndingRoadCollectable final : public engine::Component {
public:
    static constexpr const char* MoneyRewardSourceID = "breakable_reward";

    engine::TemplateRef moneyBlastParticleTemplate;
    // Local to the stack: where the floating money text starts.
    engine::Vec3 fadingNotificationSpawnPoint{0.f, 1.5f, 0.f};

    template <class V>
    void Reflect(V& v) {
        v("moneyBlastParticleTemplate", moneyBlastParticleTemplate);
        v("fadingNotificationSpawnPoint", fadingNotificationSpawnPoint);
    }

    bool IsInitialized() const { return isInitialized_; }
    bool IsActive() const { return isActive_; }
    float MoneyReward() const { return _moneyReward; }

    void Initialize(float moneyReward);
    // Only an active stack can be collected.
    void SetActiveState(bool activeState) { isActive_ = activeState; }

    void OnTriggerEnter(engine::Collider& other) override;

private:
    void Collect();

    float _moneyReward = 0.f;
    bool isInitialized_ = false;
    bool isActive_ = false;
};
