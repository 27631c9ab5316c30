#pragma once
#include <string>

#include "engine/core/Object.h"
#include "engine/core/TemplateRef.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/track/MathGateLayerObjectContainer.h"
#include "game/track/MathGateSub.h"

// A lane behind a breakable shield. Shots eat the shield's health first and shatter its layers;
// only what a shot has left over once the shield is gone reaches the lane's number.
class MathGateSubLayered final : public MathGateSub {
public:
    static constexpr float ProgressBarDuration = 0.2f;

    engine::Handle<engine::Image> fillImage;
    engine::Handle<engine::Canvas> healthBar;
    engine::TemplateRef mineContainerTemplate;
    float health = 0.f;

    template <class V>
    void Reflect(V& v) {
        MathGateSub::Reflect(v);
        v("fillImage", fillImage);
        v("healthBar", healthBar);
        v("mineContainerTemplate", mineContainerTemplate);
        v("health", health);
    }

    float CurrentHealth() const { return currentHealth_; }
    MathGateLayerObjectContainer* ActiveContainer() const { return activeContainer_.Get(); }

    void Initialize() override;
    void IncreaseGateValue(float inputValue) override;
    // Slides the bar's fill by the share of the shield's health lost (0 … 1).
    void SetProgressBar(float percent);

private:
    std::string ProgressTweenId() const;

    engine::Handle<MathGateLayerObjectContainer> activeContainer_;
    float currentHealth_ = 0.f;
    float healthBarStartPosX = 0.f;
    float healthBarLength = 0.f;
};
