#pragma once
// Marks an element as the receiver of the pointer presses that land on it or on its children (a
// panel, a drag area), and reports them as events for code that does not subclass a component.
// Buttons and toggles are receivers already.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

class UIEventTarget final : public Component {
public:
    Event<const PointerEventData&> onPointerDown;
    Event<const PointerEventData&> onPointerDrag;
    Event<const PointerEventData&> onPointerUp;
    Event<const PointerEventData&> onPointerClick;

    void OnPointerDown(const PointerEventData& data) override { onPointerDown.Raise(data); }
    void OnPointerDrag(const PointerEventData& data) override { onPointerDrag.Raise(data); }
    void OnPointerUp(const PointerEventData& data) override { onPointerUp.Raise(data); }
    void OnPointerClick(const PointerEventData& data) override { onPointerClick.Raise(data); }
};

}  // namespace engine
