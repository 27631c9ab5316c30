/*
 * Sweeps an upright capsule through the physics world, slides it along what blocks it, and records
 * the resulting speed, contact flags and ground state. Move first resolves overlaps, then repeats
 * sweep, advance and slide, and writes the transform once at the end. The ground answer is cached
 * with the capsule centre it was taken at, so IsGrounded probes again only when that centre
 * differs or the controller has been enabled anew. Fields are checked both in the setters and when
 * the shape is built.
 */
#include "engine/physics/CharacterController.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RayShapes.h"

namespace engine {

namespace {
// Bounds the sweeps of one Move; motion still left after the fourth hit is dropped.
constexpr int SlideIterations = 4;
}

void CharacterController::SetRadius(float radius) {
    if (!CheckPositive(radius, "controller radius")) return;
    radius_ = radius;
    ShapeChanged();
}

void CharacterController::SetHeight(float height) {
    if (!CheckPositive(height, "controller height")) return;
    height_ = height;
    ShapeChanged();
}

void CharacterController::SetSkinWidth(float skin) {
    if (!CheckPositive(skin, "controller skin width")) return;
    // The capsule's size does not depend on the skin, so nothing is rebuilt; the next sweep reads
    // the new value.
    skinWidth_ = skin;
}

void CharacterController::SetSlopeLimit(float degrees) {
    if (!std::isfinite(degrees) || degrees < 0.f || degrees > 90.f) {
        LogError("CharacterController on ", gameObject().Path(), ": refused slope limit ", degrees);
        return;
    }
    slopeLimit_ = degrees;
}

void CharacterController::OnEnable() {
    warnedDisabled_ = false;
    // A probe from before the controller was disabled says nothing about where it stands now.
    groundProbed_ = false;
    Collider::OnEnable();
}

std::unique_ptr<btCollisionShape> CharacterController::BuildShape(const Vec3&) const {
    // Reflect hands out the fields directly, past the setters' checks, so they are checked again
    // here.
    if (!math::IsFinite(center_) || !std::isfinite(radius_) || !(radius_ > 0.f) || !std::isfinite(height_) ||
        !(height_ > 0.f) || !std::isfinite(skinWidth_) || !(skinWidth_ > 0.f)) {
        LogError("CharacterController on ", gameObject().Path(),
                 ": radius, height and skin width must be positive and the centre finite");
        return nullptr;
    }
    // Bullet wants the length between the cap centres: the default 2 high with radius 0.5 gives 1.
    // A height under two radii gives 0, a sphere.
    return std::make_unique<btCapsuleShape>(radius_, std::max(0.f, height_ - 2.f * radius_));
}

void CharacterController::ComputeShapePose(Vec3& position, Quat& rotation) const {
    position = transform().Position() + center_;
    rotation = math::Identity;
}

bool CharacterController::RaycastShape(const Vec3& origin, const Vec3& direction, float maxDistance,
                                       float& distance, Vec3& normal) const {
    return RayCapsule(origin - ShapePosition(), direction, math::Up, std::max(0.f, 0.5f * height_ - radius_),
                      radius_, maxDistance, distance, normal);
}

bool CharacterController::Walkable(const Vec3& normal) const {
    // The normal must be unit length, so that its y is the cosine of the slope. The small slack
    // lets a surface exactly at the limit pass despite rounding.
    return normal.y >= std::cos(slopeLimit_ * math::Deg2Rad) - 1e-4f;
}

bool CharacterController::ProbeGround(const Vec3& capsuleCenter) const {
    PhysicsWorld::CharacterHit hit;
    PhysicsWorld* world = World();
    return world && world->SweepCharacter(*this, capsuleCenter, math::Down * (2.f * skinWidth_), hit, true) &&
           Walkable(hit.normal);
}

uint8_t CharacterController::Move(const Vec3& motion) {
    if (!InWorld()) {
        if (!warnedDisabled_)
            LogWarning("CharacterController on ", gameObject().Path(), ": Move while disabled does nothing");
        warnedDisabled_ = true;
        return CollisionNone;
    }
    if (!math::IsFinite(motion)) {
        LogError("CharacterController on ", gameObject().Path(), ": refused a non-finite move");
        return CollisionNone;
    }
    PhysicsWorld& world = *World();
    const Vec3 start = transform().Position() + center_;
    // The start is kept from before this push, so the velocity below includes it.
    Vec3 p = world.ResolveCharacterOverlaps(*this, start);
    Vec3 remaining = motion;
    uint8_t flags = CollisionNone;
    for (int i = 0; i < SlideIterations; ++i) {
        const float length = glm::length(remaining);
        // Also keeps the division below from a zero length; a zero move still resolves overlaps
        // and updates the ground state.
        if (length < 1e-6f) break;
        // The sweep reaches a skin further, so that a move ending right at a surface keeps its gap.
        const Vec3 direction = remaining / length;
        PhysicsWorld::CharacterHit hit;
        if (!world.SweepCharacter(*this, p, direction * (length + skinWidth_), hit) ||
            hit.distance - skinWidth_ >= length) {
            p += remaining;
            break;
        }
        // With a skin of 0.02, a move of 0.1 that hits at 0.11 advances 0.09 and has 0.01 left to
        // slide. A hit nearer than the skin advances 0 instead of stepping back.
        const float advance = std::max(0.f, hit.distance - skinWidth_);
        p += direction * advance;
        if (Walkable(hit.normal))
            flags |= CollisionBelow;
        else if (hit.normal.y < -0.7f)
            flags |= CollisionAbove;
        else
            flags |= CollisionSides;
        // Slide: what is left of the move, without the part into the surface.
        remaining = direction * (length - advance);
        // With 1 left along x and a normal of (-0.6, 0.8, 0), the dot is -0.6 and (0.64, 0.48, 0)
        // remains. A head-on hit leaves nothing, which ends the loop.
        remaining -= hit.normal * glm::dot(remaining, hit.normal);
    }
    transform().SetPosition(p - center_);
    const float dt = Time::DeltaTime();
    velocity_ = dt > 0.f ? (p - start) / dt : Vec3(0.f);
    collisionFlags_ = flags;
    grounded_ = (flags & CollisionBelow) != 0 || ProbeGround(p);
    groundProbed_ = true;
    // Read back from the transform, not taken from p: IsGrounded compares exactly, and subtracting
    // and adding the centre may round.
    groundProbedAt_ = transform().Position() + center_;
    return flags;
}

bool CharacterController::IsGrounded() const {
    if (!InWorld()) return false;
    const Vec3 capsuleCenter = transform().Position() + center_;
    if (!groundProbed_ || groundProbedAt_ != capsuleCenter) {
        grounded_ = ProbeGround(capsuleCenter);
        groundProbed_ = true;
        groundProbedAt_ = capsuleCenter;
    }
    return grounded_;
}

}  // namespace engine
