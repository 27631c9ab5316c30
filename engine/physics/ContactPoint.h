#pragma once
// One point of a solid contact, seen from the collider that receives the event.
#include "engine/core/Math.h"

namespace engine {

class Collider;

struct ContactPoint {
    Vec3 point{0.f};
    Vec3 normal{0.f};        // points from the other collider toward this one
    float separation = 0.f;  // negative while the two overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

}  // namespace engine
