/*
 * Declares the world item: the base class times the motion and calls the two hooks, while Space
 * tells the creator which requests it can serve.
 */
#pragma once
#include "engine/core/Object.h"
#include "engine/render/WorldText.h"
#include "game/support/FadingNotificationItemBase.h"

// A floating text in the world; fades through its text colour.
class FadingNotificationItemWorld final : public FadingNotificationItemBase {
public:
    engine::Handle<engine::WorldText> text;

    template <class V>
    void Reflect(V& v) {
        // The base visits motionCurve and motionDuration first.
        FadingNotificationItemBase::Reflect(v);
        v("text", text);
    }

    FadingNotificationCreator::CreationSpace Space() const override {
        return FadingNotificationCreator::CreationSpace::World;
    }

protected:
    void OnUpdate(float motionFactor) override;
    void PostStartNotification(std::string_view notificationText) override;
};
