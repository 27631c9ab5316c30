#pragma once
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ui/PressScaleFeedback.h"

// A button with the engine's own look that also shrinks while pressed and shows a "switched off"
// picture while it cannot be pressed.
class GenericExtendedButton : public engine::Button {
public:
    engine::Handle<engine::Image> deactiveImage;

    template <class V>
    void Reflect(V& v) {
        engine::Button::Reflect(v);
        v("deactiveImage", deactiveImage);
    }

    const PressScaleFeedback& Feedback() const { return feedback_; }

protected:
    void Awake() override;
    void Update() override;
    void DoStateTransition(engine::SelectionState state, bool instant) override;

private:
    PressScaleFeedback feedback_;
};
