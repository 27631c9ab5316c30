/*
 * Runs the life of one item: StartNotification stores the path, start time and callback, then each
 * Update feeds the subclass a progress value until the duration is over and the object is
 * deactivated.
 */
#include "game/support/FadingNotificationItemBase.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

bool FadingNotificationItemBase::IsAlive() const {
    return gameObject().ActiveSelf();
}

void FadingNotificationItemBase::StartNotification(const engine::Vec3& from, const engine::Vec3& to,
                                                   std::string_view text, std::function<void()> onComplete) {
    _from = from;
    _to = to;
    _startTime = engine::Time::GameTime();
    _onComplete = std::move(onComplete);
    // Last, because the subclasses place themselves at _from.
    PostStartNotification(text);
}

void FadingNotificationItemBase::Update() {
    const auto elapsed = static_cast<float>(engine::Time::GameTime() - _startTime);
    if (elapsed > motionDuration) {
        // Taken first: the callback may show the next notification with this very item.
        std::function<void()> onComplete = std::move(_onComplete);
        _onComplete = nullptr;
        gameObject().SetActive(false);
        if (onComplete) onComplete();
        return;
    }
    const float t = motionDuration > 0.f ? std::clamp(elapsed / motionDuration, 0.f, 1.f) : 1.f;
    // A curve may overshoot; the clamp keeps the subclasses' alpha, 1 - factor, within 0..1.
    OnUpdate(std::clamp(motionCurve.Evaluate(t), 0.f, 1.f));
}
