/*
 * Runs the press feedback on top of the base button and ties the deactivated picture to the
 * Disabled state. Awake hides the picture, and later transitions switch it on or off.
 */
#include "game/ui/GenericExtendedButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

void GenericExtendedButton::Awake() {
    engine::Button::Awake();
    feedback_.Remember(transform());
    if (engine::Image* image = deactiveImage.Get()) image->gameObject().SetActive(false);
}

void GenericExtendedButton::Update() {
    feedback_.Step(transform(), engine::Time::DeltaTime());
}

void GenericExtendedButton::DoStateTransition(engine::SelectionState state, bool instant) {
    // The base transition is kept here because this button also has the engine's own look; without
    // the call only the scale and the picture would react.
    engine::Button::DoStateTransition(state, instant);
    feedback_.OnStateChanged(state, instant);
    if (engine::Image* image = deactiveImage.Get())
        image->gameObject().SetActive(state == engine::SelectionState::Disabled);
}
