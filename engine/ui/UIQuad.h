#pragma once
// One textured rectangle of a UI element, in the element's local space (canvas units, origin at the
// pivot, y up). The canvas maps it to the screen or the world when it draws.
#include <optional>

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/render/Texture.h"

namespace engine {

struct UIQuad {
    Rect rect;
    Vec2 uvMin{0.f};
    Vec2 uvMax{1.f};
    Color color = Color::White();
    const Texture* texture = nullptr;  // nullptr: plain colour
    // Two-colour graphics: the colour of the bottom edge, blending into `color` at the top.
    std::optional<Color> secondaryColor;
};

}  // namespace engine
