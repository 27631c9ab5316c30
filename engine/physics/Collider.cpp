/*
 * Ties a collision shape component to its scene's PhysicsWorld and answers bounds and
 * single-collider ray queries. Enabling registers the collider with the world and disabling
 * removes it; a setter that changes the shape has the world rebuild it in between. Raycast checks
 * its input and passes it to the virtual RaycastShape, whose default here runs Bullet's ray test
 * on the shape as last placed.
 */
#include "engine/physics/Collider.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cassert>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

// Keeps the nearest hit: each accepted fraction becomes the limit that Bullet holds later
// candidates against. Normals reported in the shape's frame are rotated to world space, which is
// why the rotation is passed in.
struct ClosestRay final : btCollisionWorld::RayResultCallback {
    btVector3 normal{0, 0, 0};
    btQuaternion shapeRotation;
    explicit ClosestRay(const btQuaternion& rotation) : shapeRotation(rotation) {}
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = normalInWorldSpace ? r.m_hitNormalLocal : quatRotate(shapeRotation, r.m_hitNormalLocal);
        return r.m_hitFraction;
    }
};

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares the Bullet
// types its unique_ptr members must be able to destroy.
Collider::Collider() = default;

Collider::~Collider() {
    assert(!shape_ && "a collider must leave the world before it is freed");
}

void Collider::SetCenter(const Vec3& center) {
    if (!CheckFinite(center, "centre")) return;
    center_ = center;
    ShapeChanged();
}

void Collider::SetIsTrigger(bool isTrigger) {
    // An unchanged flag returns early, which spares a rebuild.
    if (isTrigger_ == isTrigger) return;
    isTrigger_ = isTrigger;
    ShapeChanged();
}

void Collider::ComputeShapePose(Vec3& position, Quat& rotation) const {
    position = transform().TransformPoint(center_);
    rotation = transform().Rotation();
}

Bounds Collider::WorldBounds() const {
    if (!shape_) return Bounds();
    Vec3 position;
    Quat rotation;
    // The pose comes from the transform as it is now, while RaycastShape uses the one last placed
    // in the world.
    ComputeShapePose(position, rotation);
    btVector3 min, max;
    shape_->getAabb(ToBt(position, rotation), min, max);
    return Bounds::FromMinMax(FromBt(min), FromBt(max));
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    // Written as a negated comparison so that a NaN distance is refused too; an infinite one
    // passes and is capped in RaycastShape.
    if (!shape_ || ray.direction == math::Zero || !(maxDistance > 0.f) || !math::IsFinite(ray.origin))
        return false;
    float distance = 0.f;
    Vec3 normal;
    if (!RaycastShape(ray.origin, ray.direction, maxDistance, distance, normal)) return false;
    hit.collider = const_cast<Collider*>(this);
    hit.distance = distance;
    hit.point = ray.GetPoint(distance);
    hit.normal = normal;
    return true;
}

void Collider::OnEnable() {
    world_ = &scene().System<PhysicsWorld>();
    world_->AddCollider(*this);
}

void Collider::OnDisable() {
    // The pointer to the world stays set afterwards, so it does not tell whether the collider is
    // still registered.
    if (world_) world_->RemoveCollider(*this);
}

bool Collider::RaycastShape(const Vec3& origin, const Vec3& direction, float maxDistance, float& distance,
                            Vec3& normal) const {
    const btCollisionObject* owner = OwnerObject();
    if (!shape_ || !owner) return false;
    // Bullet's ray needs an end point; an unbounded ray stops well past any level.
    const float length = std::min(maxDistance, 1e5f);
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin + direction * length));
    const btQuaternion rotation = ToBt(shapeRotation_);
    const btTransform pose(rotation, ToBt(shapePosition_));  // the wrapper keeps a reference to it
    const btCollisionObjectWrapper wrapper(nullptr, shape_.get(), owner, pose, -1, childIndex_);
    ClosestRay result(rotation);
    btCollisionWorld::rayTestSingleInternal(from, to, &wrapper, result);
    // A fraction of 0, a hit right at the ray's origin, counts as a miss.
    if (!result.hasHit() || result.m_closestHitFraction <= 0.f) return false;
    // The fraction is of the capped length, not of maxDistance: 0.25 of a ray 40 long is 10.
    distance = result.m_closestHitFraction * length;
    normal = math::Normalize(FromBt(result.normal));
    return true;
}

void Collider::ShapeChanged() {
    // Before the first enable or while unregistered there is nothing to rebuild; the changed field
    // simply waits for the next build.
    if (world_ && registered_) world_->RebuildCollider(*this);
}

bool Collider::CheckFinite(const Vec3& v, const char* what) const {
    if (math::IsFinite(v)) return true;
    LogError("Collider on ", gameObject().Path(), ": refused a non-finite ", what);
    return false;
}

bool Collider::CheckPositive(float v, const char* what) const {
    // Callers return on false before they assign, so a refused value leaves the old field and
    // shape in place.
    if (std::isfinite(v) && v > 0.f) return true;
    LogError("Collider on ", gameObject().Path(), ": refused ", what, " ", v, " (must be a positive number)");
    return false;
}

const btCollisionObject* Collider::OwnerObject() const {
    // The collider's own object comes first, then that of the body it is attached to; with neither
    // the result is null, which RaycastShape treats as a miss.
    if (object_) return object_.get();
    return body_ ? body_->body_.get() : nullptr;
}

}  // namespace engine
