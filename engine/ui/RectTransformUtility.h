#pragma once
// Conversions between screen points, world positions and UI rectangles. `camera` is the camera the
// canvas is seen through (Canvas::EventCamera()): nullptr for an overlay canvas, whose world
// positions are screen pixels.
#include "engine/core/Math.h"

namespace engine {

class Camera;
class RectTransform;

class RectTransformUtility {
public:
    // The point of `rect`'s plane under a screen point, in its local space (origin at the pivot).
    // False, with `out` untouched, when the plane is edge-on to the view or behind the camera.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Vec2& screenPoint,
                                                   const Camera* camera, Vec2& out);
    // The same point in world space.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, const Vec2& screenPoint,
                                                   const Camera* camera, Vec3& out);
    static Vec2 WorldToScreenPoint(const Camera* camera, const Vec3& world);
    // Whether a screen point lies inside the rectangle.
    static bool RectangleContainsScreenPoint(const RectTransform& rect, const Vec2& screenPoint,
                                             const Camera* camera);
    // A world position seen by `worldCamera`, as a local point of `target` on a canvas seen through
    // `canvasCamera`: where to put a UI marker over a 3D object. False when the position is behind
    // the world camera or the conversion fails.
    static bool WorldToLocalPointInRectangle(const Vec3& world, const Camera& worldCamera,
                                             const RectTransform& target, const Camera* canvasCamera,
                                             Vec2& out);
};

}  // namespace engine
