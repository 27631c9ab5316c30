/*
 * Runs a lane shielded by layers with their own health. Initialize runs the base lane's set-up,
 * spawns the shield under the lane and measures the bar's fill, so it has to come before any shot.
 * IncreaseGateValue sends a shot to the shield while health is left, and otherwise straight to the
 * base lane. After a shielded shot, currentHealth_ is stored and drives SetProgressBar, which
 * slides the fill and hides the bar at full loss.
 */
#include "game/track/MathGateSubLayered.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateLibrary.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameConfigs.h"

namespace {

float ConfiguredMaxHealth() {
    return GameConfigs::Current().MathGateLayeredMaxHealth;
}

}  // namespace

void MathGateSubLayered::Initialize() {
    MathGateSub::Initialize();
    const float configuredMax = ConfiguredMaxHealth();
    const float maxHealth = MathGateLayerObjectContainer::UsableMaxHealth(configuredMax);
    // A NaN or infinite health counts as 0, because clamp would let NaN through.
    currentHealth_ = std::isfinite(health) ? std::clamp(health, 0.f, maxHealth) : 0.f;
    const engine::TemplateLibrary::Pose pose{transform().Position(), engine::Quat(1.f, 0.f, 0.f, 0.f)};
    engine::GameObject* shield = mineContainerTemplate.Empty()
                                     ? nullptr
                                     : engine::TemplateLibrary::Default().Instantiate(
                                           mineContainerTemplate, scene(), &transform(), pose);
    activeContainer_ = shield ? shield->GetComponent<MathGateLayerObjectContainer>() : nullptr;
    if (MathGateLayerObjectContainer* container = activeContainer_.Get()) {
        // The container gets the raw configured maximum, while the starting health is already
        // limited to the usable one.
        container->Initialize(configuredMax, currentHealth_);
    } else {
        engine::LogError("\"", gameObject().Path(), "\": shield template \"", mineContainerTemplate.name,
                         "\" gives no MathGateLayerObjectContainer; the lane is unshielded");
        // An instance without the container component is removed again, so no inert shield stays
        // on the lane.
        if (shield) scene().Destroy(shield);
        currentHealth_ = 0.f;
    }
    if (engine::Image* fill = fillImage.Get()) {
        engine::RectTransform& rect = fill->rectTransform();
        // The resting position is read before SetProgressBar first moves the fill; later slides
        // are measured from it, not from the current position.
        healthBarStartPosX = rect.anchoredPosition().x;
        healthBarLength = std::fabs(rect.GetRect().x);
    }
    SetProgressBar(0.f);
}

void MathGateSubLayered::IncreaseGateValue(float inputValue) {
    MathGateLayerObjectContainer* container = activeContainer_.Get();
    if (!container || currentHealth_ <= std::numeric_limits<float>::denorm_min()) {
        MathGateSub::IncreaseGateValue(inputValue);
        return;
    }
    float remaining = 0.f;
    float h = currentHealth_;
    // RemoveLayers works on the copy h, which is stored after the base call, so during that call
    // CurrentHealth() still gives the value from before the shot.
    if (container->RemoveLayers(inputValue, h, remaining)) MathGateSub::IncreaseGateValue(remaining);
    currentHealth_ = h;
    // Getting here needs currentHealth_ above zero, which Initialize only grants when health is
    // positive. With health 80 and 60 left, the share is 20 / 80 = 0.25.
    SetProgressBar((health - currentHealth_) / health);
}

// The instance id keeps one lane from completing another lane's slide.
std::string MathGateSubLayered::ProgressTweenId() const {
    return engine::Concat(gameObject().InstanceId(), "GateProgress");
}

void MathGateSubLayered::SetProgressBar(float percent) {
    if (health <= 0.f || !activeContainer_) {
        if (engine::Canvas* bar = healthBar.Get()) bar->gameObject().SetActive(false);
        return;
    }
    engine::Image* fill = fillImage.Get();
    if (!fill) return;
    const std::string id = ProgressTweenId();
    // Finishes a slide still under way, so two tweens never pull at the same fill.
    engine::Tweens::CompleteById(id, engine::CompleteCallbacks::Own, &scene());
    engine::RectTransform* rect = &fill->rectTransform();
    engine::Tweens::To<float>([rect] { return rect->anchoredPosition().x; },
                              [rect](const float& x) {
                                  rect->SetAnchoredPosition({x, rect->anchoredPosition().y});
                              },
                              healthBarStartPosX - healthBarLength * percent, ProgressBarDuration, &scene())
        .SetId(id)
        .SetLink(gameObject())
        .OnComplete([this, percent] {
            // Only a fully spent shield hides the bar, and only once the slide has ended. The
            // object hidden is the fill's grandparent.
            if (percent < 1.f) return;
            engine::Transform* parent = fillImage ? fillImage->transform().Parent() : nullptr;
            if (engine::Transform* bar = parent ? parent->Parent() : nullptr)
                bar->gameObject().SetActive(false);
        });
}
