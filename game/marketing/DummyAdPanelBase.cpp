/*
 * Runs a fake ad panel from hidden to shown and back. Awake makes sure there is a canvas group and
 * hides the panel, Initialize connects the close button, and Open and Close switch visibility
 * together with the global time scale. While the panel is shown, Update recomputes the countdown
 * from the real time stamped by Open, so no timer has to be ticked or reset.
 */
#include "game/marketing/DummyAdPanelBase.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace TavikGames::Marketing {

void DummyAdPanelBase::Awake() {
    if (!canvasGroup) canvasGroup = GetComponent<engine::CanvasGroup>();
    if (!canvasGroup) {
        engine::LogWarning("\"", gameObject().Path(), "\": the ad panel has no canvas group; one is added");
        canvasGroup = gameObject().AddComponent<engine::CanvasGroup>();
    }
    SetVisibility(false);
}

void DummyAdPanelBase::Initialize() {
    if (isInitialized_) return;
    if (closeButton) {
        closeSubscription_ = closeButton->onClick.Subscribe([this] { CloseButtonClicked(); });
    } else {
        engine::LogError("\"", gameObject().Path(),
                         "\": the ad panel has no close button; it cannot be closed");
    }
    // Set before the hook runs, so IsInitialized() is already true inside OnInitialize().
    isInitialized_ = true;
    OnInitialize();
}

void DummyAdPanelBase::SetVisibility(bool isVisible) {
    if (!canvasGroup) return;
    canvasGroup->alpha = isVisible ? 1.f : 0.f;
    canvasGroup->interactable = isVisible;
    canvasGroup->blocksRaycasts = isVisible;
}

// With a duration of 3 and opening at real time 10.0, time 11.2 gives 1.8 left and time 13.0 or
// later gives 0.
float DummyAdPanelBase::CountdownRemaining() const {
    if (!isShown_) return 0.f;
    const double left = countdownDuration - (engine::Time::RealTime() - shownAtRealTime_);
    return left > 0.0 ? static_cast<float>(left) : 0.f;
}

void DummyAdPanelBase::Open() {
    engine::Time::SetTimeScale(0.f);
    isShown_ = true;
    // The stamp and the shown flag must both be set before RefreshCountdown(), because a hidden
    // panel reports 0 remaining and would release the button at once.
    shownAtRealTime_ = engine::Time::RealTime();
    SetVisibility(true);
    RefreshCountdown();
}

void DummyAdPanelBase::Close() {
    engine::Time::SetTimeScale(1.f);
    isShown_ = false;
    SetVisibility(false);
}

void DummyAdPanelBase::Update() {
    if (isShown_) RefreshCountdown();
}

void DummyAdPanelBase::RefreshCountdown() {
    const float remaining = CountdownRemaining();
    if (engine::Button* button = CountdownButton()) button->interactable = remaining <= 0.f;
    if (!countdownText) return;
    countdownText->gameObject().SetActive(remaining > 0.f);
    // Rounded up, so 1.8 seconds left reads 2 and the last fraction reads 1; the text is hidden
    // before it could read 0.
    if (remaining > 0.f)
        countdownText->SetText(engine::FormatIndexed(
            countdownFormat, {engine::ToString(static_cast<int>(std::ceil(remaining)))}));
}

}  // namespace TavikGames::Marketing
