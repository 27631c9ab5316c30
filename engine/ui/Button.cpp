/*
 * Raises onClick for a pointer click or a call from code while the button is active, enabled and
 * interactable.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerClick(const PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Raise();
}

bool Button::Click() {
    // Tested before Select, so a refused click leaves the selection alone.
    if (!IsActiveAndEnabled() || !IsInteractable()) return false;
    Select();
    OnPointerClick(PointerEventData{});
    return true;
}

}  // namespace engine
