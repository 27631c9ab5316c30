#pragma once
// A control that raises onClick when a press is released over it (or when Click() is called), while
// it is active and interactable.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable {
public:
    Event<> onClick;

    void OnPointerClick(const PointerEventData& data) override;
    // A tap from code, for tests and bots: raises onClick under the same conditions as a real tap
    // (active in the scene, interactable, canvas groups allowing). False when nothing happened.
    bool Click();
};

}  // namespace engine
