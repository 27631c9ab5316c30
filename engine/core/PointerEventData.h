#pragma once
// What a pointer hook receives: where the pointer is and how it moved, in screen pixels.
#include "engine/core/Math.h"

namespace engine {

class Object;

struct PointerEventData {
    int pointerId = 0;
    Vec2 position{0.f};       // pixels, origin bottom-left
    Vec2 delta{0.f};          // since the last event of this press
    Vec2 pressPosition{0.f};  // where the press began
    Vec3 worldPosition{0.f};  // hit point, for presses that reached a 3D collider
    bool dragging = false;
};

}  // namespace engine
