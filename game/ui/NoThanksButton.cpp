/*
 * Fades a canvas group in after a delay and makes it interactable only at full opacity. PlayFadeIn
 * hides the group and records the start time; Update derives the opacity from the time passed and
 * stops itself at the end. With playFadeInOnEnable set, switching the object off and on restarts
 * the fade.
 */
#include "game/ui/NoThanksButton.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

engine::Button* NoThanksButton::Button() {
    if (!_button) _button = GetComponent<engine::Button>();
    return _button.Get();
}

void NoThanksButton::Awake() {
    // Hides the group before anyone calls PlayFadeIn. With a fade of no length it is left as the
    // scene has it.
    if (parentCanvasGroup && fadeInDuration > std::numeric_limits<float>::epsilon()) {
        parentCanvasGroup->alpha = 0.f;
        parentCanvasGroup->interactable = false;
    }
}

void NoThanksButton::OnEnable() {
    if (playFadeInOnEnable) PlayFadeIn();
}

void NoThanksButton::PlayFadeIn() {
    if (parentCanvasGroup) {
        parentCanvasGroup->alpha = 0.f;
        parentCanvasGroup->interactable = false;
    }
    // Calling this in the middle of a fade starts the delay over.
    fadeInAnimationStartTime = engine::Time::GameTime();
    isFadeInAnimationActive = true;
}

void NoThanksButton::Update() {
    if (!isFadeInAnimationActive) return;
    // Negative while the delay runs. With a delay and a duration of 1 s each, 0.5 s after the
    // start gives -0.5, clamped to opacity 0, and 1.5 s gives opacity 0.5.
    const double shown = engine::Time::GameTime() - fadeInAnimationStartTime - fadeInDelay;
    // A fade of no length shows the button at once when its delay is over.
    const double ratio = fadeInDuration > std::numeric_limits<float>::epsilon()
                             ? std::clamp(shown / fadeInDuration, 0.0, 1.0)
                             : (shown >= 0.0 ? 1.0 : 0.0);
    if (parentCanvasGroup) parentCanvasGroup->alpha = static_cast<float>(ratio);
    if (ratio < 1.0) return;
    if (parentCanvasGroup) parentCanvasGroup->interactable = true;
    isFadeInAnimationActive = false;
}
