#pragma once
// Where content sits inside a box: text alignment and layout-group child alignment.
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

enum class TextAnchor : uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// The anchor as fractions of the box: x 0 left .. 1 right, y 0 bottom .. 1 top. Out-of-range values
// read as UpperLeft.
inline Vec2 AnchorFraction(TextAnchor anchor) {
    const auto i = static_cast<unsigned>(anchor);
    if (i > 8u) return {0.f, 1.f};
    return {static_cast<float>(i % 3u) * 0.5f, 1.f - static_cast<float>(i / 3u) * 0.5f};
}

}  // namespace engine
