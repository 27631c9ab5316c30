#pragma once
// What a ray or shape cast reports: the collider hit, where, the surface normal and the distance.
#include "engine/core/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point{0.f};
    Vec3 normal{0.f};
    float distance = 0.f;

    Rigidbody* rigidbody() const;
    Transform* transform() const;
};

}  // namespace engine
