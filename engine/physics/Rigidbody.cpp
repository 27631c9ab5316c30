/*
 * Keeps a body's settings in plain members and copies them to a Bullet body while one exists.
 * Setters check their input, store it, and then either push everything through ApplyProperties or,
 * for changes to the kinematic state and centre of mass, ask the PhysicsWorld to rebuild the body.
 * OnEnable and OnDisable enter and leave that world, so body_ may be null at other times. Forces,
 * torques, Sleep and WakeUp go through the Simulated test and do nothing on a kinematic body or
 * one outside the world.
 */
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

// Drag slows a body by drag x dt of its speed per step; Bullet's damping is the fraction lost per second.
float DampingFor(float drag) {
    // With drag 1 and a step of 0.02 s, a step keeps 0.98 of the speed, a second keeps 0.98^50,
    // about 0.364, and the damping is about 0.636. The floor at 0 matters when drag x dt exceeds
    // 1: a negative base could make pow return NaN.
    const float keptPerStep = std::max(0.f, 1.f - drag * Time::FixedDeltaTime);
    return std::clamp(1.f - std::pow(keptPerStep, 1.f / Time::FixedDeltaTime), 0.f, 1.f);
}

}  // namespace

Rigidbody::Rigidbody() = default;

// Defined here because the header only forward-declares the Bullet types its unique_ptrs delete.
// Members go in reverse order of declaration, so body_ is destroyed before the compound_ shape it
// uses.
Rigidbody::~Rigidbody() = default;

bool Rigidbody::CheckFinite(const Vec3& v, const char* what) const {
    if (math::IsFinite(v)) return true;
    LogError("Rigidbody on ", gameObject().Path(), ": refused a non-finite ", what);
    return false;
}

void Rigidbody::SetMass(float mass) {
    // Zero is refused too, because Bullet reads a mass of 0 as a body that cannot move.
    if (!std::isfinite(mass) || !(mass > 0.f)) {
        LogError("Rigidbody on ", gameObject().Path(), ": refused mass ", mass,
                 " (must be a positive number)");
        return;
    }
    mass_ = mass;
    ApplyProperties();
}

void Rigidbody::SetDrag(float drag) {
    if (!std::isfinite(drag) || drag < 0.f) {
        LogError("Rigidbody on ", gameObject().Path(), ": refused drag ", drag);
        return;
    }
    drag_ = drag;
    ApplyProperties();
}

void Rigidbody::SetAngularDrag(float drag) {
    if (!std::isfinite(drag) || drag < 0.f) {
        LogError("Rigidbody on ", gameObject().Path(), ": refused angular drag ", drag);
        return;
    }
    angularDrag_ = drag;
    ApplyProperties();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    // An unchanged value returns early and spares a rebuild. Outside the world only the flag is
    // stored.
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    if (world_ && body_) world_->RebuildBody(*this);
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    ApplyProperties();
}

Vec3 Rigidbody::Velocity() const {
    // While a Bullet body exists its velocity is the current one; velocity_ holds the last value
    // stored and may lag behind it.
    return body_ ? FromBt(body_->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(const Vec3& velocity) {
    if (!CheckFinite(velocity, "velocity")) return;
    // Stored before the Simulated test, so a value set on a body outside the world is not lost.
    velocity_ = velocity;
    if (!Simulated()) return;
    body_->setLinearVelocity(ToBt(velocity));
    // Bullet does not move a sleeping body, so it has to be woken for the new velocity to show.
    body_->activate(true);
}

Vec3 Rigidbody::AngularVelocity() const {
    return body_ ? FromBt(body_->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vec3& radiansPerSecond) {
    if (!CheckFinite(radiansPerSecond, "angular velocity")) return;
    angularVelocity_ = radiansPerSecond;
    if (!Simulated()) return;
    body_->setAngularVelocity(ToBt(radiansPerSecond));
    body_->activate(true);
}

void Rigidbody::SetCenterOfMass(const Vec3& local) {
    if (!CheckFinite(local, "centre of mass")) return;
    centerOfMass_ = local;
    centerOfMassSet_ = true;
    if (world_ && body_) world_->RebuildBody(*this);
}

void Rigidbody::ResetCenterOfMass() {
    // Clears only the flag: centerOfMass_ itself is not touched here.
    centerOfMassSet_ = false;
    if (world_ && body_) world_->RebuildBody(*this);
}

Vec3 Rigidbody::WorldCenterOfMass() const {
    return transform().TransformPoint(centerOfMass_);
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    if (!CheckFinite(force, "force") || !Simulated()) return;
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            body_->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides a force by the mass, so multiplying first cancels it: with mass 2, an
            // acceleration of 3 becomes a force of 6 and still gives 3.
            body_->applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            body_->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            body_->applyCentralImpulse(f * mass_);
            break;
    }
    body_->activate(true);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    if (!CheckFinite(torque, "torque") || !Simulated()) return;
    const btVector3 t = ToBt(torque);
    // Acceleration and velocity change act on the angular velocity directly, whatever the inertia.
    const btMatrix3x3 inertia = body_->getInvInertiaTensorWorld().inverse();
    switch (mode) {
        case ForceMode::Force:
            body_->applyTorque(t);
            break;
        case ForceMode::Acceleration:
            body_->applyTorque(inertia * t);
            break;
        case ForceMode::Impulse:
            body_->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            // Added straight to the current spin, so no inertia is involved.
            body_->setAngularVelocity(body_->getAngularVelocity() + t);
            break;
    }
    body_->activate(true);
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode) {
    if (!CheckFinite(force, "force") || !CheckFinite(position, "force position") || !Simulated()) return;
    const btVector3 f = ToBt(force);
    // Bullet takes the point of application relative to the centre of mass. An arm that is not in
    // line with the force also makes the body spin.
    const btVector3 arm = ToBt(position - WorldCenterOfMass());
    switch (mode) {
        case ForceMode::Force:
            body_->applyForce(f, arm);
            break;
        case ForceMode::Acceleration:
            body_->applyForce(f * mass_, arm);
            break;
        case ForceMode::Impulse:
            body_->applyImpulse(f, arm);
            break;
        case ForceMode::VelocityChange:
            body_->applyImpulse(f * mass_, arm);
            break;
    }
    body_->activate(true);
}

// Finds the point of the body nearest the explosion, scales the force by its distance, and hands
// the result to AddForceAtPosition, which applies the mode and wakes the body. A body beyond the
// radius is left alone and is not woken.
void Rigidbody::AddExplosionForce(float force, const Vec3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!std::isfinite(force) || !std::isfinite(radius) || !std::isfinite(upwardsModifier) || radius < 0.f) {
        LogError("Rigidbody on ", gameObject().Path(), ": refused an explosion with force ", force,
                 ", radius ", radius, " and upward modifier ", upwardsModifier);
        return;
    }
    if (!CheckFinite(position, "explosion position") || !Simulated()) return;
    const Vec3 center = WorldCenterOfMass();
    // The nearest point of the body's solid shapes stands for the body.
    Vec3 nearest = center;
    bool any = false;
    Bounds bounds;
    // Merges the world bounds of the compound's colliders. The first one must replace the default
    // Bounds, or that default would be counted as part of the body. With no colliders, the centre
    // of mass stays the nearest point.
    for (const Collider* c : children_) {
        const Bounds b = c->WorldBounds();
        if (!any)
            bounds = b;
        else
            bounds.Encapsulate(b);
        any = true;
    }
    if (any) nearest = glm::clamp(position, bounds.Min(), bounds.Max());
    const float distance = glm::length(nearest - position);
    if (radius > 0.f && distance > radius) return;
    // With radius 10 and a distance of 4 the force is scaled by 0.6, and at exactly 10 by 0.
    // Radius 0 skips both the range test and the division.
    const float falloff = radius > 0.f ? 1.f - distance / radius : 1.f;
    const Vec3 from = position - math::Up * upwardsModifier;
    // An explosion inside the bounds clamps to its own position, which gives no direction, so the
    // centre of mass is used instead. For an explosion at the origin, a nearest point 3 to the
    // side and a modifier of 4, the direction is 0.6 sideways and 0.8 up.
    Vec3 direction = math::Normalize((nearest == position ? center : nearest) - from);
    // A zero direction would cancel the push altogether, so the body goes straight up.
    if (direction == math::Zero) direction = math::Up;
    AddForceAtPosition(direction * (force * falloff), nearest, mode);
}

void Rigidbody::SetSleepThresholds(float linearSpeed, float angularSpeed) {
    if (!std::isfinite(linearSpeed) || !std::isfinite(angularSpeed) || linearSpeed < 0.f ||
        angularSpeed < 0.f) {
        LogError("Rigidbody on ", gameObject().Path(), ": refused sleep thresholds ", linearSpeed, " and ",
                 angularSpeed);
        return;
    }
    sleepLinearSpeed_ = linearSpeed;
    sleepAngularSpeed_ = angularSpeed;
    if (body_) body_->setSleepingThresholds(linearSpeed, angularSpeed);
}

void Rigidbody::SetSleepDelay(float seconds) {
    // The upper limit exists because Bullet puts bodies to sleep after its own delay, so a longer
    // one here could not keep them awake.
    if (!std::isfinite(seconds) || !(seconds > 0.f) || seconds > DefaultSleepDelay) {
        LogError("Rigidbody on ", gameObject().Path(), ": refused sleep delay ", seconds,
                 " (above 0, at most ", DefaultSleepDelay, " s)");
        return;
    }
    sleepDelay_ = seconds;
}

bool Rigidbody::IsSleeping() const {
    // A body that is only waiting to fall asleep has another activation state and still counts as
    // awake.
    return body_ && body_->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
    if (!Simulated()) return;
    // Velocities are cleared first, so the body does not resume its old motion when something
    // wakes it.
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (Simulated()) body_->activate(true);
}

void Rigidbody::OnEnable() {
    // world_ has to be set before anything that reads it, as ApplyProperties gives up without it.
    world_ = &scene().System<PhysicsWorld>();
    world_->AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->RemoveBody(*this);
}

// Safe to repeat at any time is not assumed of callers: without a body or world it returns, and
// the stored members wait for a later call.
void Rigidbody::ApplyProperties() {
    if (!body_ || !world_) return;
    const bool dynamic = !isKinematic_;
    btVector3 inertia(0, 0, 0);
    // An empty compound has no extent to work an inertia from, so it stays zero, which Bullet
    // takes as a body that torque cannot turn.
    if (dynamic && compound_->getNumChildShapes() > 0) compound_->calculateLocalInertia(mass_, inertia);
    body_->setMassProps(dynamic ? mass_ : 0.f, inertia);
    // Read after setMassProps, which marks a body of mass 0 as static. Both flags are cleared so
    // that a kinematic body ends up kinematic only and a dynamic one has neither.
    int flags = body_->getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (!dynamic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body_->setCollisionFlags(flags);
    body_->updateInertiaTensor();
    body_->setDamping(DampingFor(drag_), DampingFor(angularDrag_));
    body_->setSleepingThresholds(sleepLinearSpeed_, sleepAngularSpeed_);
    if (dynamic && useGravity_) {
        body_->setFlags(body_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        // Must follow setMassProps, since Bullet turns the acceleration into a force with the mass
        // it holds at that moment.
        body_->setGravity(ToBt(world_->Gravity()));
    } else {
        // Without this flag Bullet's world would give the body its own gravity again when it is
        // added or when the world's gravity changes.
        body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body_->setGravity(btVector3(0, 0, 0));
    }
    if (dynamic) {
        // Forced because a plain state change is ignored while the body is in
        // DISABLE_DEACTIVATION, the state a kinematic body is given below. The activate call then
        // resets the sleep timer.
        body_->forceActivationState(ACTIVE_TAG);
        body_->activate(true);
    } else {
        body_->forceActivationState(DISABLE_DEACTIVATION);
    }
}

}  // namespace engine
