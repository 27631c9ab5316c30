/*
 * Hands the button's life cycle to the press feedback: Awake gives it the transform, state changes
 * tell it what to aim for, and Update steps it by the frame's delta time.
 */
#include "game/ui/GenericButton.h"

#include "engine/core/Time.h"

void GenericButton::Awake() {
    engine::Button::Awake();
    feedback_.Remember(transform());
}

void GenericButton::Update() {
    feedback_.Step(transform(), engine::Time::DeltaTime());
}

void GenericButton::DoStateTransition(engine::SelectionState state, bool instant) {
    feedback_.OnStateChanged(state, instant);
}
