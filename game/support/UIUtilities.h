#pragma once
#include "engine/core/Math.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

class UIUtilities {
public:
    // A screen point as a local point of `parentTransform`'s rectangle, seen through the canvas
    // camera (none for an overlay canvas); `defaultPosition`, logged, when it cannot be converted.
    static engine::Vec2 CalculateAnchoredPosition(const engine::RectTransform& parentTransform,
                                                  const engine::Camera* canvasCamera,
                                                  const engine::Vec2& screenPosition,
                                                  const engine::Vec2& defaultPosition);
};
