#pragma once
// Exact ray tests against primitive shapes in their own frame (centred at the origin). A ray that
// starts inside a shape does not hit it, as for every other collider. Directions are unit length.
#include "engine/core/Math.h"

namespace engine {

// Box of the given half extents, axis-aligned in its frame.
bool RayBox(const Vec3& origin, const Vec3& direction, const Vec3& halfExtents, float maxDistance,
            float& distance, Vec3& normal);
bool RaySphere(const Vec3& origin, const Vec3& direction, float radius, float maxDistance, float& distance,
               Vec3& normal);
// Capsule whose inner segment runs from -halfSegment * axis to +halfSegment * axis (axis unit length).
bool RayCapsule(const Vec3& origin, const Vec3& direction, const Vec3& axis, float halfSegment, float radius,
                float maxDistance, float& distance, Vec3& normal);

}  // namespace engine
