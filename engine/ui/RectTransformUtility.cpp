/*
 * Turns a screen point into a ray, carries that ray into the rectangle's local space and
 * intersects it with the z = 0 plane there. The local, world and containment queries share that
 * one intersection, so they agree on what counts as a hit. Placing a marker chains two views: the
 * world camera projects the position to the screen, then the canvas camera casts it back onto the
 * target.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/core/Ray.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// The local point of the rectangle's z = 0 plane on the ray, as a 3D local point.
bool LocalHit(const RectTransform& rect, const Vec2& screenPoint, const Camera* camera, Vec3& local) {
    // Without a camera the ray runs straight along +z from the pixel itself, since an overlay's
    // world x and y are screen pixels.
    const Ray ray =
        camera ? camera->ScreenPointToRay(screenPoint) : Ray(Vec3(screenPoint, -1.f), Vec3(0.f, 0.f, 1.f));
    const Mat4 toLocal = rect.transform().WorldToLocalMatrix();
    const Vec3 o(toLocal * Vec4(ray.origin, 1.f));
    // w = 0 keeps the translation out of the direction; the origin above needs it and uses w = 1.
    const Vec3 d(toLocal * Vec4(ray.direction, 0.f));
    // The test is relative to the length of d, so a rectangle's scale does not change what counts
    // as edge-on. A zero direction also fails here, before the division.
    if (std::fabs(d.z) <= 1e-6f * glm::length(d)) return false;  // edge-on, within rounding
    const float t = -o.z / d.z;
    // Only a camera has a behind. The overlay ray starts at z = -1, so an unrotated, unscaled
    // rectangle at z = -5 gives t = -4 and must still be hit.
    if (camera && t < 0.f) return false;
    local = o + d * t;
    return math::IsFinite(local);
}

}  // namespace

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                              const Vec2& screenPoint, const Camera* camera,
                                                              Vec2& out) {
    Vec3 local;
    if (!LocalHit(rect, screenPoint, camera, local)) return false;
    out = Vec2(local);
    return true;
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect,
                                                              const Vec2& screenPoint, const Camera* camera,
                                                              Vec3& out) {
    Vec3 local;
    if (!LocalHit(rect, screenPoint, camera, local)) return false;
    // z is set to exactly 0 because o + d * t can leave a small rounding error off the plane.
    out = rect.transform().TransformPoint({local.x, local.y, 0.f});
    return true;
}

Vec2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, const Vec3& world) {
    return camera ? Vec2(camera->WorldToScreenPoint(world)) : Vec2(world);
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, const Vec2& screenPoint,
                                                        const Camera* camera) {
    Vec2 local;
    return ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local) &&
           rect.GetRect().Contains(local);
}

bool RectTransformUtility::WorldToLocalPointInRectangle(const Vec3& world, const Camera& worldCamera,
                                                        const RectTransform& target,
                                                        const Camera* canvasCamera, Vec2& out) {
    const Vec3 screen = worldCamera.WorldToScreenPoint(world);
    // Written as a negation so that a NaN depth fails as well.
    if (!(screen.z > 0.f)) return false;
    return ScreenPointToLocalPointInRectangle(target, Vec2(screen), canvasCamera, out);
}

}  // namespace engine
