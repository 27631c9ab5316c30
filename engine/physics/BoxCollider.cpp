/*
 * Keeps a box's size, builds the Bullet shape from it and answers raycasts against the box
 * directly, both starting from HalfExtents. A new size is checked before it is stored, and
 * ShapeChanged follows the store.
 */
#include "engine/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/RayShapes.h"

namespace engine {

void BoxCollider::SetSize(const Vec3& size) {
    if (!CheckFinite(size, "box size")) return;
    if (size.x < 0.f || size.y < 0.f || size.z < 0.f) {
        LogError("BoxCollider on ", gameObject().Path(), ": refused a negative size");
        return;
    }
    size_ = size;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const Vec3& scale) const {
    // Checked again because Reflect hands out the fields without passing through SetSize.
    if (!math::IsFinite(size_) || !math::IsFinite(center_) || size_.x < 0.f || size_.y < 0.f ||
        size_.z < 0.f) {
        LogError("BoxCollider on ", gameObject().Path(),
                 ": size and centre must be finite, the size not negative");
        return nullptr;
    }
    // A flat box still needs some thickness for the contact solver.
    const Vec3 half = glm::max(HalfExtents(scale), Vec3(1e-4f));
    auto box = std::make_unique<btBoxShape>(ToBt(half));
    // The margin must stay inside the thinnest side: half extents of (1, 1, 0.01) give 0.005
    // instead of 0.04.
    box->setMargin(std::min(0.04f, 0.5f * std::min({half.x, half.y, half.z})));
    return box;
}

bool BoxCollider::RaycastShape(const Vec3& origin, const Vec3& direction, float maxDistance, float& distance,
                               Vec3& normal) const {
    // The ray is turned into the box's own axes. Rotation keeps lengths, so the distance found
    // there holds in the world too, and only the normal is turned back.
    const Quat inverse = glm::conjugate(ShapeRotation());
    Vec3 local;
    if (!RayBox(inverse * (origin - ShapePosition()), inverse * direction, HalfExtents(ShapeScale()),
                maxDistance, distance, local))
        return false;
    normal = ShapeRotation() * local;
    return true;
}

}  // namespace engine
