#pragma once
// One finger on the screen, as the frame sees it.
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase : uint8_t {
    Began,       // touched down this frame
    Moved,       // moved this frame
    Stationary,  // down, not moved this frame
    Ended,       // lifted this frame
    Canceled     // taken away by the system this frame
};

struct Touch {
    int fingerId = 0;
    Vec2 position{0.f};       // pixels, origin bottom-left
    Vec2 deltaPosition{0.f};  // since the last frame
    Vec2 pressPosition{0.f};  // where it touched down
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
