/*
 * Plain data: a colour for each selection state plus a multiplier, handed by name to a visitor.
 */
#pragma once
// Tints of a selectable's target graphic in each selection state.
#include "engine/core/Color.h"
#include "engine/core/Reflection.h"

namespace engine {

struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.f};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1.f};
    // Same grey as pressedColor by default; only the halved alpha tells them apart.
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.f;

    template <class V>
    void Reflect(V& v) {
        // These strings are what the visitor sees, so renaming a member alone leaves them
        // unchanged.
        v("normalColor", normalColor);
        v("highlightedColor", highlightedColor);
        v("pressedColor", pressedColor);
        v("selectedColor", selectedColor);
        v("disabledColor", disabledColor);
        v("colorMultiplier", colorMultiplier);
    }
};

}  // namespace engine
