#pragma once
// The record a collision event carries: the other collider, its body and object, the contact points
// and the velocity of this collider relative to the other one just before the step.
#include <span>

#include "engine/core/Math.h"
#include "engine/physics/ContactPoint.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct Collision {
    Collider* collider = nullptr;  // the other collider
    Rigidbody* rigidbody = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    Vec3 relativeVelocity{0.f};
    std::span<const ContactPoint> contacts;  // empty on exit
};

}  // namespace engine
