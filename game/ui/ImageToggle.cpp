/*
 * Swaps the target image's sprite to match the toggle's value and passes presses to the scale
 * feedback. The sprite the image starts with is stored in Awake as the off picture.
 */
#include "game/ui/ImageToggle.h"

#include "engine/core/Time.h"
#include "engine/ui/Image.h"

void ImageToggle::Awake() {
    engine::Toggle::Awake();
    feedback_.Remember(transform());
    if (interactable)
        if (const engine::Image* image = TargetImage()) _originalGraphicSprite = image->sprite;
}

void ImageToggle::Update() {
    feedback_.Step(transform(), engine::Time::DeltaTime());
}

void ImageToggle::Show(const engine::Sprite& sprite) const {
    if (engine::Image* image = TargetImage()) image->sprite = sprite;
}

void ImageToggle::OnPointerClick(const engine::PointerEventData& data) {
    // The picture changes with the click itself, before the value flips.
    if (IsActiveAndEnabled() && IsInteractable())
        Show(isOn ? _originalGraphicSprite : spriteState.selectedSprite);
    engine::Toggle::OnPointerClick(data);
}

void ImageToggle::DoStateTransition(engine::SelectionState state, bool instant) {
    feedback_.OnStateChanged(state, instant);
    // Without a disabled sprite, a disabled toggle keeps showing its on or off picture.
    if (state == engine::SelectionState::Disabled && !spriteState.disabledSprite.Empty())
        Show(spriteState.disabledSprite);
    else
        Show(isOn ? spriteState.selectedSprite : _originalGraphicSprite);
}
