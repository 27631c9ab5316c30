#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/WorldText.h"

// The sign across the road at the start of a mini-game: its level, a progress bar that only fills
// upwards, and a box that stops projectiles. It shrinks away when the player enters the mini-game.
class MiniGameEntryGate final : public engine::Component {
public:
    // Width and height of the sign; the projectile blocker covers it.
    engine::Vec2 gateSize{8.f, 3.f};
    // The bar's fill, scaled along x from 0 to 1 about its left end.
    engine::Handle<engine::Transform> progressBarFill;
    engine::Handle<engine::WorldText> levelText;
    engine::Handle<engine::BoxCollider> projectileBlockerBox;
    float fadeOutDuration = 0.4f;

    template <class V>
    void Reflect(V& v) {
        v("gateSize", gateSize);
        v("progressBarFill", progressBarFill);
        v("levelText", levelText);
        v("projectileBlockerBox", projectileBlockerBox);
        v("fadeOutDuration", fadeOutDuration);
    }

    bool IsInitialized() const { return isInitialized_; }
    float FillTarget() const { return _fillTarget; }
    float FillAmount() const;
    std::string Text() const;

    void Initialize();
    void SetText(const std::string& text);
    void UpdateProgressBarImageFillAmount(float fillAmount);
    void SetProjectileBlockerBox();
    void FadeOut();

protected:
    void Update() override;

private:
    void SetFillAmount(float fill);

    float _fillTarget = 0.f;
    float _fillSpeed = 10.f;
    bool isInitialized_ = false;
};
