/*
 * Shows a mini-game's level text and progress bar and blocks projectiles until the gate is
 * dismissed. Setting the fill only stores a target; Update moves the bar towards it frame by frame
 * once Initialize has run. The bar's x scale is the sole record of the current fill, and FadeOut
 * ends with the gate destroying itself.
 */
#include "game/runner/MiniGameEntryGate.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"

namespace {
constexpr float BlockerDepth = 0.15f;
}  // namespace

float MiniGameEntryGate::FillAmount() const {
    const engine::Transform* fill = progressBarFill.Get();
    return fill ? fill->LocalScale().x : 0.f;
}

std::string MiniGameEntryGate::Text() const {
    const engine::WorldText* text = levelText.Get();
    return text ? text->text : std::string();
}

void MiniGameEntryGate::Initialize() {
    SetProjectileBlockerBox();
    isInitialized_ = true;
}

void MiniGameEntryGate::SetText(const std::string& text) {
    if (engine::WorldText* label = levelText.Get()) label->SetText(text);
}

void MiniGameEntryGate::UpdateProgressBarImageFillAmount(float fillAmount) {
    _fillTarget = std::clamp(fillAmount, 0.f, 1.f);
}

void MiniGameEntryGate::SetProjectileBlockerBox() {
    engine::BoxCollider* box = projectileBlockerBox.Get();
    if (!box) return;
    box->SetSize(engine::Vec3(gateSize.x, gateSize.y, BlockerDepth));
    // Raised by half its height so the box stands on the gate's origin: a height of 3 covers 0 to
    // 3.
    box->SetCenter(engine::Vec3(0.f, gateSize.y * 0.5f, 0.f));
}

void MiniGameEntryGate::FadeOut() {
    // A fading gate no longer stands in the way of shots or of the aim past it.
    if (engine::BoxCollider* box = projectileBlockerBox.Get()) box->SetEnabled(false);
    engine::GameObject& gate = gameObject();
    // Linked to the gate because the completion callback uses this object.
    engine::Tweens::Scale(transform(), 0.f, fadeOutDuration)
        .SetEase(engine::Ease::OutCubic)
        .SetLink(gate)
        .OnComplete([this] { scene().Destroy(&gameObject()); });
}

void MiniGameEntryGate::Update() {
    if (!isInitialized_) return;
    // At speed 10 and a frame time of 0.02, a fifth of the remaining gap is closed: from 0 towards
    // 0.5 gives 0.1, then 0.18. The clamp keeps frames longer than 0.1 from overshooting.
    const float fill = FillAmount();
    // The bar only animates upwards; a lower target is shown at once.
    if (fill <= _fillTarget)
        SetFillAmount(fill +
                      (_fillTarget - fill) * std::clamp(_fillSpeed * engine::Time::DeltaTime(), 0.f, 1.f));
    else
        SetFillAmount(_fillTarget);
}

void MiniGameEntryGate::SetFillAmount(float fill) {
    engine::Transform* bar = progressBarFill.Get();
    if (!bar) return;
    const engine::Vec3 scale = bar->LocalScale();
    bar->SetLocalScale(engine::Vec3(fill, scale.y, scale.z));
}
