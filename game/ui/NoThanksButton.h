#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

// The quiet way out of an offer: it fades in late (on game time, so it waits while the game is
// paused) and can only be pressed once fully shown.
class NoThanksButton final : public engine::Component {
public:
    engine::Handle<engine::CanvasGroup> parentCanvasGroup;
    bool playFadeInOnEnable = false;
    float fadeInDelay = 1.f;
    float fadeInDuration = 1.f;

    template <class V>
    void Reflect(V& v) {
        v("parentCanvasGroup", parentCanvasGroup);
        v("playFadeInOnEnable", playFadeInOnEnable);
        v("fadeInDelay", fadeInDelay);
        v("fadeInDuration", fadeInDuration);
    }

    // The button on the same object, found on first use.
    engine::Button* Button();
    bool IsFadeInAnimationActive() const { return isFadeInAnimationActive; }

    void PlayFadeIn();

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    engine::Handle<engine::Button> _button;
    bool isFadeInAnimationActive = false;
    double fadeInAnimationStartTime = 0.0;
};
