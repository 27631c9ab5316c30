#pragma once
#include "engine/ui/Button.h"
#include "game/ui/PressScaleFeedback.h"

// A button whose only look is shrinking while pressed; no colour or sprite change.
class GenericButton : public engine::Button {
public:
    const PressScaleFeedback& Feedback() const { return feedback_; }

protected:
    void Awake() override;
    void Update() override;
    void DoStateTransition(engine::SelectionState state, bool instant) override;

private:
    PressScaleFeedback feedback_;
};
