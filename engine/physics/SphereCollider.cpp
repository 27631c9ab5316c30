/*
 * Supplies the sphere's Bullet shape and its own ray test, both sized by ScaledRadius.
 */
#include "engine/physics/SphereCollider.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/RayShapes.h"

namespace engine {

void SphereCollider::SetRadius(float radius) {
    if (!CheckPositive(radius, "sphere radius")) return;
    radius_ = radius;
    ShapeChanged();
}

float SphereCollider::ScaledRadius(const Vec3& scale) const {
    // Absolute values let a mirrored axis count by its size: radius 0.5 with scale (2, -3, 1)
    // gives 1.5.
    const Vec3 s = glm::abs(scale);
    return radius_ * std::max({s.x, s.y, s.z});
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const Vec3& scale) const {
    // Checked again because Reflect can write the members without going through SetRadius.
    if (!math::IsFinite(center_) || !std::isfinite(radius_) || !(radius_ > 0.f)) {
        LogError("SphereCollider on ", gameObject().Path(),
                 ": the radius must be positive and the centre finite");
        return nullptr;
    }
    // The floor keeps a zero scale from producing a sphere of no size.
    return std::make_unique<btSphereShape>(std::max(ScaledRadius(scale), 1e-4f));
}

bool SphereCollider::RaycastShape(const Vec3& origin, const Vec3& direction, float maxDistance,
                                  float& distance, Vec3& normal) const {
    // Subtracting the shape's position puts the sphere at the origin for RaySphere.
    return RaySphere(origin - ShapePosition(), direction, ScaledRadius(ShapeScale()), maxDistance, distance,
                     normal);
}

}  // namespace engine
