/*
 * Runs a timer from the moment the panel is shown and raises OnLoadingFinished when it fires.
 * Update only moves the progress bar, computed from the same game clock; the timer alone decides
 * when loading ends. Showing the panel again starts both afresh.
 */
#include "game/ui/LoadingPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

bool LoadingPanel::IsWaiting() const {
    const auto* timers = scene().FindSystem<engine::TimerScheduler>();
    return timers && timers->IsPending(wait_);
}

void LoadingPanel::OnShowPanel() {
    UIPanel::OnShowPanel();
    WaitLoadingDuration();
}

void LoadingPanel::WaitLoadingDuration() {
    auto& timers = scene().System<engine::TimerScheduler>();
    // A second show restarts the wait instead of finishing loading twice.
    timers.Cancel(wait_);
    if (!std::isfinite(loadingDuration))
        engine::LogError("\"", gameObject().Path(),
                         "\": loading duration is not a number; loading ends at once");
    // Negative durations become 0, and so do infinite ones and NaN, so the timer is given a
    // finite, non-negative time.
    const float duration = std::isfinite(loadingDuration) ? std::max(loadingDuration, 0.f) : 0.f;
    waitStart_ = engine::Time::GameTime();
    SetProgress(0.f);
    wait_ = timers.Schedule(
        duration,
        [this] {
            // The last Update before the timer fires may have left the bar short of full.
            SetProgress(1.f);
            OnLoadingFinished.Raise();
        },
        this);
}

void LoadingPanel::Update() {
    // The negated comparison also catches NaN, and a zero duration must not reach the division
    // below.
    if (!IsWaiting() || !(loadingDuration > 0.f) || !std::isfinite(loadingDuration)) return;
    // With a duration of 3 s, 1.5 s after the start gives 0.5.
    SetProgress(static_cast<float>((engine::Time::GameTime() - waitStart_) / loadingDuration));
}

void LoadingPanel::SetProgress(float progress) {
    // The right anchor never goes left of the left one: with a left anchor of 0.2, a progress of
    // 0.1 still gives 0.2.
    if (engine::RectTransform* fill = progressFill.Get())
        fill->SetAnchors(fill->anchorMin(), {std::max(fill->anchorMin().x, std::clamp(progress, 0.f, 1.f)),
                                             fill->anchorMax().y});
}

void LoadingPanel::OnDestroy() {
    OnLoadingFinished.Clear();
    UIPanel::OnDestroy();
}
