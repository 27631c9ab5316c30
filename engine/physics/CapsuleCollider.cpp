/*
 * Keeps a capsule's radius, height and axis, and converts them through Scaled into the world-space
 * radius and inner segment that both the Bullet shape and the raycast use. Setters refuse bad
 * values, leaving the old ones in place, and call ShapeChanged after a store.
 */
#include "engine/physics/CapsuleCollider.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/RayShapes.h"

namespace engine {

void CapsuleCollider::SetRadius(float radius) {
    if (!CheckPositive(radius, "capsule radius")) return;
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (!std::isfinite(height) || height < 0.f) {
        LogError("CapsuleCollider on ", gameObject().Path(), ": refused height ", height);
        return;
    }
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        LogError("CapsuleCollider on ", gameObject().Path(), ": direction ", axis,
                 " is not 0 (x), 1 (y) or 2 (z)");
        return;
    }
    direction_ = axis;
    ShapeChanged();
}

// The radius follows the larger scale across the axis, the height the scale along it. Radius 0.5,
// height 2 and direction 1 under scale (1, 3, 2) give radius 1 and half segment 0.5 * 2 * 3 - 1 =
// 2, so 6 from end to end.
void CapsuleCollider::Scaled(const Vec3& scale, float& radius, float& halfSegment) const {
    const Vec3 s = glm::abs(scale);
    const int a = direction_, b = (direction_ + 1) % 3, c = (direction_ + 2) % 3;
    radius = std::max(radius_ * std::max(s[b], s[c]), 1e-4f);
    halfSegment = std::max(0.f, 0.5f * height_ * s[a] - radius);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const Vec3& scale) const {
    if (!math::IsFinite(center_) || !std::isfinite(radius_) || !(radius_ > 0.f) || !std::isfinite(height_) ||
        height_ < 0.f || direction_ < 0 || direction_ > 2) {
        LogError("CapsuleCollider on ", gameObject().Path(),
                 ": needs a positive radius, a height not below 0, a finite centre and direction 0, 1 or 2");
        return nullptr;
    }
    float radius = 0.f, half = 0.f;
    Scaled(scale, radius, half);
    // Bullet takes the length between the cap centres, not the full height, hence twice the half
    // segment. Its plain capsule shape lies along y.
    switch (direction_) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(radius, 2.f * half);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(radius, 2.f * half);
        default:
            return std::make_unique<btCapsuleShape>(radius, 2.f * half);
    }
}

bool CapsuleCollider::RaycastShape(const Vec3& origin, const Vec3& direction, float maxDistance,
                                   float& distance, Vec3& normal) const {
    float radius = 0.f, half = 0.f;
    Scaled(ShapeScale(), radius, half);
    Vec3 axis(0.f);
    axis[direction_] = 1.f;
    return RayCapsule(origin - ShapePosition(), direction, ShapeRotation() * axis, half, radius, maxDistance,
                      distance, normal);
}

}  // namespace engine
