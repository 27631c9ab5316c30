#pragma once
// A raw input happening, queued by an input source (the window's event pump, a script) and applied
// at the start of the next frame.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/input/Key.h"

namespace engine {

struct InputEvent {
    enum class Type : uint8_t { TouchDown, TouchMove, TouchUp, TouchCancel, Hover, KeyDown, KeyUp };
    Type type = Type::TouchDown;
    int64_t fingerId = 0;  // source's finger identifier, any value
    Vec2 position{0.f};    // pixels, origin bottom-left
    Key key = Key::Unknown;
};

}  // namespace engine
