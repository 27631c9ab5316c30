#pragma once
// A half-line from an origin along a unit direction: what cameras cast and physics queries take.
#include "engine/core/Math.h"

namespace engine {

struct Ray {
    Vec3 origin{0.f};
    Vec3 direction{0.f, 0.f, 1.f};

    Ray() = default;
    // The direction is normalised; a zero direction stays zero (a ray that hits nothing).
    Ray(const Vec3& origin_, const Vec3& direction_)
        : origin(origin_), direction(math::Normalize(direction_)) {}

    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
