/*
 * Moves a world text straight from _from to _to while lowering only the alpha of its colour, so
 * the label's own red, green and blue survive reuse.
 */
#include "game/support/FadingNotificationItemWorld.h"

#include "engine/core/Transform.h"

void FadingNotificationItemWorld::PostStartNotification(std::string_view notificationText) {
    if (engine::WorldText* label = text.Get()) {
        label->SetText(notificationText);
        label->color.a = 1.f;
    }
    transform().SetPosition(_from);
}

void FadingNotificationItemWorld::OnUpdate(float motionFactor) {
    if (engine::WorldText* label = text.Get()) label->color.a = 1.f - motionFactor;
    transform().SetPosition(glm::mix(_from, _to, motionFactor));
}
