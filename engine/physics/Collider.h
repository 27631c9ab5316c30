#pragma once
// Base of the collision shape components: trigger flag, world bounds, the body it moves with.
// A collider takes part in its scene's PhysicsWorld while it is enabled and its object active.
#include <cstdint>
#include <memory>

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ray.h"
#include "engine/physics/RaycastHit.h"

class btCollisionObject;
class btCollisionShape;

namespace engine {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
public:
    ~Collider() override;

    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool isTrigger);
    // Where the shape sits in the object's local space.
    Vec3 Center() const { return center_; }
    void SetCenter(const Vec3& center);

    // World-space box around the shape as it stands now; empty at the origin while the collider is
    // disabled, inactive or has an unusable shape.
    Bounds WorldBounds() const;
    // The body this collider moves with (on its own object or the nearest parent), or nullptr.
    Rigidbody* AttachedRigidbody() const { return body_; }
    // Enabled, active and with a usable shape.
    bool InWorld() const { return shape_ != nullptr; }

    // This collider alone against a ray, whatever its layer.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

protected:
    Collider();

    void OnEnable() override;
    void OnDisable() override;

    // The Bullet shape for the given world scale, in the shape frame; nullptr (logged) when the fields
    // cannot make one.
    virtual std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const = 0;
    // Where the shape frame stands now: by default the object's pose moved by `Center()`.
    virtual void ComputeShapePose(Vec3& position, Quat& rotation) const;
    // Exact ray test in world space against the shape as last placed in the world; the direction is
    // unit length. The default goes through Bullet; primitives answer analytically.
    virtual bool RaycastShape(const Vec3& origin, const Vec3& direction, float maxDistance, float& distance,
                              Vec3& normal) const;
    // Triangle meshes never join a body's compound shape.
    virtual bool IsConcave() const { return false; }
    virtual bool IsCharacter() const { return false; }

    // A field that shapes the collider changed: rebuild it in the world (no contact events).
    void ShapeChanged();
    // Logs and returns false for a non-finite vector; `what` names the field.
    bool CheckFinite(const Vec3& v, const char* what) const;
    bool CheckPositive(float v, const char* what) const;

    // The shape frame as last placed in the world, and the scale its shape was built for.
    const Vec3& ShapePosition() const { return shapePosition_; }
    const Quat& ShapeRotation() const { return shapeRotation_; }
    const Vec3& ShapeScale() const { return shapeScale_; }
    // The world it was last enabled in.
    PhysicsWorld* World() const { return world_; }
    // The Bullet object that holds the shape (its own, or its body's).
    const btCollisionObject* OwnerObject() const;

    bool isTrigger_ = false;
    Vec3 center_{0.f};

private:
    friend class PhysicsWorld;
    friend class Rigidbody;
    friend class ColliderGrid;

    PhysicsWorld* world_ = nullptr;
    Rigidbody* body_ = nullptr;
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;  // when not part of a body's compound
    Vec3 shapeScale_{1.f};
    Vec3 shapePosition_{0.f};
    Quat shapeRotation_{1.f, 0.f, 0.f, 0.f};
    uint64_t syncedVersion_ = 0;
    const Transform* syncedParent_ = nullptr;  // a new parent may bring a new body
    int syncedLayer_ = -1;
    int gridId_ = -1;
    int listIndex_ = -1;   // in the world's list of colliders with their own object
    int childIndex_ = -1;  // in the body's compound
    bool registered_ = false;
};

}  // namespace engine
