/*
 * Keeps isOn and the visibility of its graphic in step, whether the change comes from a tap, code
 * or being enabled.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

namespace engine {

void Toggle::OnEnable() {
    Selectable::OnEnable();
    UpdateGraphic();
}

void Toggle::SetIsOn(bool value) {
    if (value == isOn) return;
    SetIsOnWithoutNotify(value);
    // Raised last, so handlers see the new isOn and a call that sets the same value again ends at
    // once.
    onValueChanged.Raise(value);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    isOn = value;
    UpdateGraphic();
}

void Toggle::UpdateGraphic() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn);
}

bool Toggle::Click() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return false;
    Select();
    OnPointerClick(PointerEventData{});
    return true;
}

}  // namespace engine
