/*
 * Declares the canvas item, which supplies the two hooks the base class calls and reports the UI
 * space, by which the creator picks it for canvas requests.
 */
#pragma once
#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/support/FadingNotificationItemBase.h"

// A floating text on the canvas; moves in its parent's rectangle and fades through its group.
class FadingNotificationItemUI final : public FadingNotificationItemBase {
public:
    engine::Handle<engine::Text> text;
    engine::Handle<engine::CanvasGroup> canvasGroup;

    template <class V>
    void Reflect(V& v) {
        // Base fields come first, so the motion settings are visited before these two.
        FadingNotificationItemBase::Reflect(v);
        v("text", text);
        v("canvasGroup", canvasGroup);
    }

    FadingNotificationCreator::CreationSpace Space() const override {
        return FadingNotificationCreator::CreationSpace::UI;
    }

protected:
    void OnUpdate(float motionFactor) override;
    void PostStartNotification(std::string_view notificationText) override;

private:
    engine::RectTransform* RectTransform();

    // Looked up on first use, then kept.
    engine::Handle<engine::RectTransform> _rectTransform;
};
