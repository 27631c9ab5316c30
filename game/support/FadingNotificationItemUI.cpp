/*
 * Shows a notification on the canvas by moving its rectangle from _from to _to while the group's
 * alpha falls from 1 towards 0; a missing label, group or rectangle is simply passed over.
 */
#include "game/support/FadingNotificationItemUI.h"

#include <string>

#include "engine/core/GameObject.h"

engine::RectTransform* FadingNotificationItemUI::RectTransform() {
    if (!_rectTransform) _rectTransform = GetComponent<engine::RectTransform>();
    return _rectTransform.Get();
}

void FadingNotificationItemUI::PostStartNotification(std::string_view notificationText) {
    if (engine::Text* label = text.Get()) label->SetText(std::string(notificationText));
    // A reused item still has the faded alpha of its last run.
    if (engine::CanvasGroup* group = canvasGroup.Get()) group->alpha = 1.f;
    if (engine::RectTransform* rect = RectTransform()) rect->SetAnchoredPosition(engine::Vec2(_from));
}

void FadingNotificationItemUI::OnUpdate(float motionFactor) {
    if (engine::CanvasGroup* group = canvasGroup.Get()) group->alpha = 1.f - motionFactor;
    if (engine::RectTransform* rect = RectTransform())
        rect->SetAnchoredPosition(engine::Vec2(glm::mix(_from, _to, motionFactor)));
}
