#pragma once
// Base of the UI controls (buttons, toggles): the interactable switch, the selection state
// (normal, pressed, selected, disabled) and the state transition on a target graphic. A control is
// disabled when its own switch or any canvas group above it says so. Subclasses replace the look by
// overriding DoStateTransition.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/ui/ColorBlock.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/SpriteState.h"

namespace engine {

class Image;

enum class SelectionState : uint8_t { Normal, Highlighted, Pressed, Selected, Disabled };

class Selectable : public Component {
public:
    enum class Transition : uint8_t { None, ColorTint, SpriteSwap, Scale };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    SpriteState spriteState;
    // Scale transition: the element's scale while pressed, relative to its scale at creation.
    float pressedScale = 0.92f;
    // What the transition changes; the graphic on the same object when not set.
    Handle<Graphic> targetGraphic;

    template <class V>
    void Reflect(V& v) {
        v("interactable", interactable);
        v("transition", transition);
        v("colors", colors);
        v("spriteState", spriteState);
        v("pressedScale", pressedScale);
        v("targetGraphic", targetGraphic);
    }

    // Its own switch and every canvas group above it allow interaction.
    bool IsInteractable() const;
    void SetInteractable(bool value);
    SelectionState CurrentSelectionState() const { return state_; }
    bool IsPressed() const { return pressed_; }
    bool IsSelected() const { return selected_; }
    // Becomes the scene's selected control (the previous one is deselected).
    void Select();
    Image* TargetImage() const;

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Shows a new state; the default applies `transition`.
    virtual void DoStateTransition(SelectionState state, bool instant);
    // Runs the transition when the state differs from the last one shown.
    void RefreshState(bool instant = false);

private:
    friend class UIEventSystem;
    friend class Canvas;
    // From the canvas layout pass, which already knows what the groups allow.
    void RefreshFromGroups(bool groupsAllow);
    // Whether RefreshFromGroups would change anything (most passes it would not).
    bool NeedsRefresh(bool groupsAllow) const;
    void SetSelectedFlag(bool selected);
    SelectionState Evaluate(bool groupsAllow) const;
    void Show(bool groupsAllow, bool instant);

    SelectionState state_ = SelectionState::Normal;
    bool shown_ = false;
    bool pressed_ = false;
    bool selected_ = false;
    Vec3 originalScale_{1.f};
    Sprite originalSprite_;
};

}  // namespace engine
