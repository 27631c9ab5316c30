#pragma once
// A kinematic upright capsule for the player: Move() sweeps it through the solid colliders its
// layer meets and slides along what it hits; gravity is the caller's (it moves the controller down).
// Disabled, the controller leaves the world and Move does nothing, so a teleport is: disable, set
// the transform, enable.
#include <cstdint>

#include "engine/physics/Collider.h"

namespace engine {

enum CollisionFlags : uint8_t {
    CollisionNone = 0,
    CollisionSides = 1,
    CollisionAbove = 2,
    CollisionBelow = 4
};

class CharacterController final : public Collider {
public:
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    // From end to end, caps included.
    float Height() const { return height_; }
    void SetHeight(float height);
    // The gap kept to surfaces; the ground counts within twice this.
    float SkinWidth() const { return skinWidth_; }
    void SetSkinWidth(float skin);
    // Steepest surface, in degrees, that counts as ground.
    float SlopeLimit() const { return slopeLimit_; }
    void SetSlopeLimit(float degrees);

    // Moves by `motion` (world units), sliding along solid colliders; returns where it was blocked.
    uint8_t Move(const Vec3& motion);
    // Ground within the skin below the capsule (probed again once the capsule has moved; turning
    // in place keeps the answer).
    bool IsGrounded() const;
    // Actual speed of the last Move, units per second.
    Vec3 Velocity() const { return velocity_; }
    uint8_t LastCollisionFlags() const { return collisionFlags_; }

    template <class V>
    void Reflect(V& v) {
        v("center", center_);
        v("radius", radius_);
        v("height", height_);
        v("skinWidth", skinWidth_);
        v("slopeLimit", slopeLimit_);
    }

protected:
    void OnEnable() override;
    std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const override;
    // Always upright, whatever the object's rotation.
    void ComputeShapePose(Vec3& position, Quat& rotation) const override;
    bool RaycastShape(const Vec3& origin, const Vec3& direction, float maxDistance, float& distance,
                      Vec3& normal) const override;
    bool IsCharacter() const override { return true; }

private:
    bool Walkable(const Vec3& normal) const;
    bool ProbeGround(const Vec3& capsuleCenter) const;

    float radius_ = 0.5f;
    float height_ = 2.f;
    float skinWidth_ = 0.02f;
    float slopeLimit_ = 45.f;
    Vec3 velocity_{0.f};
    uint8_t collisionFlags_ = CollisionNone;
    mutable bool grounded_ = false;
    mutable bool groundProbed_ = false;
    mutable Vec3 groundProbedAt_{0.f};  // the capsule centre of the last probe
    bool warnedDisabled_ = false;
};

}  // namespace engine
