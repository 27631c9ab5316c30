/*
 * Keeps a control's look in step with its pressed, selected and interactable flags. Pointer and
 * selection events change a flag and then refresh; the refresh works out the resulting state and
 * runs the transition only if it differs from the last one shown. The canvas layout pass enters
 * the same path with the groups' answer already known. The scale and sprite captured on waking are
 * the reference that transitions return to, so they must be read before the first transition runs.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEventSystem.h"

namespace engine {

void Selectable::Awake() {
    RectTransform::Of(gameObject());
    // Has to come before the sprite is captured below, since TargetImage() looks at this handle.
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    originalScale_ = transform().LocalScale();
    if (Image* image = TargetImage()) originalSprite_ = image->sprite;
}

void Selectable::OnEnable() {
    RefreshState(true);
}

void Selectable::OnDisable() {
    pressed_ = false;
    if (selected_) {
        // The event system is told first so it does not keep a disabled control selected; the flag
        // is then cleared even if there is no such system.
        if (UIEventSystem* events = scene().FindSystem<UIEventSystem>()) events->SetSelected(nullptr);
        selected_ = false;
    }
    state_ = SelectionState::Normal;
    shown_ = true;
    // Called directly, past the active check and the same-state test in Show(), so the normal look
    // is restored whatever was showing.
    DoStateTransition(SelectionState::Normal, true);
}

void Selectable::OnDestroy() {
    // Clears the selection only if it is still this control, leaving another control's selection
    // alone.
    if (UIEventSystem* events = scene().FindSystem<UIEventSystem>(); events && events->Selected() == this)
        events->SetSelected(nullptr);
}

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::StateAt(transform()).interactable;
}

void Selectable::SetInteractable(bool value) {
    interactable = value;
    RefreshState();
}

Image* Selectable::TargetImage() const {
    return dynamic_cast<Image*>(targetGraphic.Get());
}

void Selectable::Select() {
    if (IsActiveAndEnabled()) scene().System<UIEventSystem>().SetSelected(this);
}

void Selectable::SetSelectedFlag(bool selected) {
    selected_ = selected;
    RefreshState();
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    // Set before Select(), so a refresh during selection already evaluates to Pressed and does not
    // show Selected first.
    pressed_ = true;
    Select();
    RefreshState();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    // Has no interactable check, so a release clears the press even if the control was disabled
    // while held.
    pressed_ = false;
    RefreshState();
}

// The order is the priority: disabled beats pressed, and pressed beats selected. A selected
// control held down shows Pressed and goes back to Selected on release.
SelectionState Selectable::Evaluate(bool groupsAllow) const {
    if (!interactable || !groupsAllow) return SelectionState::Disabled;
    if (pressed_) return SelectionState::Pressed;
    if (selected_) return SelectionState::Selected;
    return SelectionState::Normal;
}

void Selectable::RefreshFromGroups(bool groupsAllow) {
    Show(groupsAllow, false);
}

bool Selectable::NeedsRefresh(bool groupsAllow) const {
    const SelectionState next = Evaluate(groupsAllow);
    // The last case covers a press left on a control already shown as disabled: the state is
    // unchanged, but Show() must still run to drop the press.
    return !shown_ || next != state_ || (next == SelectionState::Disabled && pressed_);
}

void Selectable::RefreshState(bool instant) {
    Show(CanvasGroup::StateAt(transform()).interactable, instant);
}

void Selectable::Show(bool groupsAllow, bool instant) {
    // Flags changed while inactive are kept without a transition; OnEnable() refreshes and catches
    // up.
    if (!IsActiveAndEnabled()) return;
    const SelectionState next = Evaluate(groupsAllow);
    // Comes before the early return so the press is dropped even when the state is unchanged.
    // Otherwise the control could come back as Pressed when enabled again.
    if (next == SelectionState::Disabled) pressed_ = false;
    if (shown_ && next == state_) return;
    state_ = next;
    shown_ = true;
    DoStateTransition(next, instant);
}

void Selectable::DoStateTransition(SelectionState state, bool) {
    Graphic* target = targetGraphic.Get();
    switch (transition) {
        case Transition::None:
            break;
        case Transition::ColorTint: {
            if (!target) break;
            Color c = colors.normalColor;
            if (state == SelectionState::Highlighted) c = colors.highlightedColor;
            if (state == SelectionState::Pressed) c = colors.pressedColor;
            if (state == SelectionState::Selected) c = colors.selectedColor;
            if (state == SelectionState::Disabled) c = colors.disabledColor;
            target->CrossFadeColor(c * colors.colorMultiplier);
            break;
        }
        case Transition::SpriteSwap: {
            Image* image = TargetImage();
            if (!image) break;
            const Sprite* s = nullptr;
            if (state == SelectionState::Highlighted) s = &spriteState.highlightedSprite;
            if (state == SelectionState::Pressed) s = &spriteState.pressedSprite;
            if (state == SelectionState::Selected) s = &spriteState.selectedSprite;
            if (state == SelectionState::Disabled) s = &spriteState.disabledSprite;
            // The normal state, and any state with an empty sprite, falls back to the sprite
            // captured in Awake().
            image->sprite = s && !s->Empty() ? *s : originalSprite_;
            break;
        }
        case Transition::Scale:
            // Scales from the captured value, not the current one, so repeated presses do not add
            // up: 1, then 0.92, then 1 again.
            transform().SetLocalScale(originalScale_ *
                                      (state == SelectionState::Pressed ? pressedScale : 1.f));
            break;
    }
}

}  // namespace engine
