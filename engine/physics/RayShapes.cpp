/*
 * Solves rays against a box, a sphere and a capsule analytically, with the ray given in the
 * shape's own frame and normals returned in that frame. The capsule test combines a cylinder side
 * with two calls to the sphere test. Distance and normal are written only on a hit, so a miss
 * leaves the caller's values alone.
 */
#include "engine/physics/RayShapes.h"

#include <cmath>
#include <limits>

namespace engine {

// Intersects the ray's intervals between the three pairs of faces: the latest entry is the hit if
// it precedes the earliest exit. From (-3,0,0) along +x with half extents 1, x gives 2 to 4, so
// distance is 2 and the normal -x.
bool RayBox(const Vec3& origin, const Vec3& direction, const Vec3& halfExtents, float maxDistance,
            float& distance, Vec3& normal) {
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    int axis = -1;
    float sign = 0.f;
    for (int i = 0; i < 3; ++i) {
        const float o = origin[i], d = direction[i], h = halfExtents[i];
        // Avoids dividing by almost zero; a parallel ray only has to lie between these faces.
        if (std::fabs(d) < 1e-12f) {
            if (o < -h || o > h) return false;
            continue;
        }
        const float inv = 1.f / d;
        float t0 = (-h - o) * inv, t1 = (h - o) * inv;
        float s = -1.f;
        if (t0 > t1) {
            std::swap(t0, t1);
            s = 1.f;
        }
        if (t0 > enter) {
            enter = t0;
            axis = i;
            sign = s;
        }
        if (t1 < exit) exit = t1;
    }
    // A negative entry means the origin is inside or the box is behind.
    if (axis < 0 || enter > exit || enter < 0.f || enter > maxDistance) return false;
    distance = enter;
    normal = Vec3(0.f);
    normal[axis] = sign;
    return true;
}

bool RaySphere(const Vec3& origin, const Vec3& direction, float radius, float maxDistance, float& distance,
               Vec3& normal) {
    // With a unit direction the quadratic is t² + 2bt + c = 0; another length would give wrong
    // distances. An origin exactly on the surface counts as inside.
    const float c = glm::dot(origin, origin) - radius * radius;
    if (c <= 0.f) return false;  // starts inside
    const float b = glm::dot(origin, direction);
    if (b >= 0.f) return false;  // moving away
    const float disc = b * b - c;
    if (disc < 0.f) return false;
    const float t = -b - std::sqrt(disc);
    if (t < 0.f || t > maxDistance) return false;
    distance = t;
    normal = (origin + direction * t) / radius;
    return true;
}

bool RayCapsule(const Vec3& origin, const Vec3& direction, const Vec3& axis, float halfSegment, float radius,
                float maxDistance, float& distance, Vec3& normal) {
    // Inside the capsule: closest point of the inner segment is within the radius.
    const float along = std::clamp(glm::dot(origin, axis), -halfSegment, halfSegment);
    const Vec3 fromSegment = origin - axis * along;
    if (glm::dot(fromSegment, fromSegment) <= radius * radius) return false;

    bool hit = false;
    float best = maxDistance;
    // Side of the cylinder between the two caps.
    const Vec3 op = origin - axis * glm::dot(origin, axis);
    // Removing the axis part leaves a 2D circle test. dp is not unit length, hence the extra
    // factor a.
    const Vec3 dp = direction - axis * glm::dot(direction, axis);
    const float a = glm::dot(dp, dp);
    if (a > 1e-12f) {
        const float b = glm::dot(op, dp);
        const float c = glm::dot(op, op) - radius * radius;
        const float disc = b * b - a * c;
        if (disc >= 0.f) {
            const float t = (-b - std::sqrt(disc)) / a;
            const float h = glm::dot(origin + direction * t, axis);
            if (t >= 0.f && t <= best && std::fabs(h) <= halfSegment) {
                best = t;
                normal = (op + dp * t) / radius;
                hit = true;
            }
        }
    }
    // The two end spheres.
    for (const float end : {-halfSegment, halfSegment}) {
        float t = 0.f;
        Vec3 n;
        // Passing best as the limit lets a cap replace only a hit that is no nearer.
        if (RaySphere(origin - axis * end, direction, radius, best, t, n)) {
            best = t;
            normal = n;
            hit = true;
        }
    }
    if (hit) distance = best;
    return hit;
}

}  // namespace engine
