#pragma once
// A simulated body: the colliders on its object and on children without a body of their own move
// with it. Kinematic bodies follow their transform and push dynamic ones; dynamic bodies write
// their pose back to the transform after each step. Angular values are in radians per second.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class btCompoundShape;
class btRigidBody;

namespace engine {

class Collider;
class PhysicsWorld;

enum class ForceMode {
    Force,           // mass x distance / time², applied over the next step
    Acceleration,    // distance / time², whatever the mass
    Impulse,         // mass x distance / time, at once
    VelocityChange,  // distance / time, at once, whatever the mass
};

class Rigidbody final : public Component {
public:
    // Dice outcomes depend on when bodies fall asleep: these stay the same for every body by default.
    static constexpr float DefaultSleepLinearSpeed = 0.8f;
    static constexpr float DefaultSleepAngularSpeed = 1.f;
    static constexpr float DefaultSleepDelay = 2.f;  // Bullet's own, for every body

    Rigidbody();
    ~Rigidbody() override;

    float Mass() const { return mass_; }
    void SetMass(float mass);
    float Drag() const { return drag_; }
    void SetDrag(float drag);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool IsKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool use);

    Vec3 Velocity() const;
    void SetVelocity(const Vec3& velocity);
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(const Vec3& radiansPerSecond);

    // Centre of mass in the object's local space: worked out from the colliders unless set.
    Vec3 CenterOfMass() const { return centerOfMass_; }
    void SetCenterOfMass(const Vec3& local);
    void ResetCenterOfMass();
    Vec3 WorldCenterOfMass() const;

    // Forces act on a body in the world and not kinematic; anything else ignores them.
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode = ForceMode::Force);
    // A push away from `position` that falls off linearly to zero at `radius` (0: no fall-off), applied
    // at the point of the body's bounds nearest the explosion. The direction is taken from a centre
    // lowered by `upwardsModifier`, which lifts the bodies.
    void AddExplosionForce(float force, const Vec3& position, float radius, float upwardsModifier = 0.f,
                           ForceMode mode = ForceMode::Force);

    // A body slower than both speeds (units and radians per second) for its sleep delay sleeps.
    float SleepLinearSpeed() const { return sleepLinearSpeed_; }
    float SleepAngularSpeed() const { return sleepAngularSpeed_; }
    void SetSleepThresholds(float linearSpeed, float angularSpeed);
    float SleepDelay() const { return sleepDelay_; }
    // Seconds above 0, up to the default.
    void SetSleepDelay(float seconds);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();
    bool InWorld() const { return body_ != nullptr; }

    template <class V>
    void Reflect(V& v) {
        v("mass", mass_);
        v("drag", drag_);
        v("angularDrag", angularDrag_);
        v("useGravity", useGravity_);
        v("isKinematic", isKinematic_);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class Collider;

    bool CheckFinite(const Vec3& v, const char* what) const;
    bool Simulated() const { return body_ && !isKinematic_; }
    // Applies mass, damping, gravity and flags to the Bullet body.
    void ApplyProperties();

    float mass_ = 1.f;
    float drag_ = 0.f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool centerOfMassSet_ = false;
    float sleepLinearSpeed_ = DefaultSleepLinearSpeed;
    float sleepAngularSpeed_ = DefaultSleepAngularSpeed;
    float sleepDelay_ = DefaultSleepDelay;
    Vec3 centerOfMass_{0.f};
    Vec3 velocity_{0.f};  // kept while the body is outside the world
    Vec3 angularVelocity_{0.f};

    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btRigidBody> body_;
    std::vector<Collider*> children_;  // the compound's shapes, by child index
    std::vector<Collider*> loose_;     // moving with it in objects of their own (triggers, meshes)
    Vec3 preStepVelocity_{0.f};
    uint64_t syncedVersion_ = 0;
    int syncedLayer_ = -1;
    int listIndex_ = -1;
    bool registered_ = false;
};

}  // namespace engine
