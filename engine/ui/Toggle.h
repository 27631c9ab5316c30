#pragma once
// An on/off control: a click flips the value and raises onValueChanged with the new one. The
// optional `graphic` (a check mark) is shown while on.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Toggle : public Selectable {
public:
    bool isOn = false;
    Handle<Graphic> graphic;
    Event<bool> onValueChanged;

    template <class V>
    void Reflect(V& v) {
        Selectable::Reflect(v);
        v("isOn", isOn);
        v("graphic", graphic);
    }

    bool IsOn() const { return isOn; }
    // Raises onValueChanged when the value changes.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    void OnPointerClick(const PointerEventData& data) override;
    // A tap from code; false when the toggle is inactive or not interactable.
    bool Click();

protected:
    void OnEnable() override;

private:
    void UpdateGraphic();
};

}  // namespace engine
