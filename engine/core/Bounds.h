/*
 * Keeps the box as centre and half-size, which the overlap test and the transform use directly;
 * growing it to take in a point or box goes through the corners instead, and FromMinMax rebuilds
 * the stored form.
 */
#pragma once
// Axis-aligned box by centre and half-size, for renderer and collider bounds.
#include <algorithm>

#include "engine/core/Math.h"

namespace engine {

struct Bounds {
    Vec3 center{0.f};
    Vec3 extents{0.f};  // half the size

    Bounds() = default;
    Bounds(const Vec3& center_, const Vec3& size) : center(center_), extents(size * 0.5f) {}

    static Bounds FromMinMax(const Vec3& min, const Vec3& max) {
        return Bounds((min + max) * 0.5f, max - min);
    }

    Vec3 Min() const { return center - extents; }
    Vec3 Max() const { return center + extents; }
    Vec3 Size() const { return extents * 2.f; }

    void SetMinMax(const Vec3& min, const Vec3& max) { *this = FromMinMax(min, max); }
    // A default box is the point at the origin, not an empty box, so growing one from there keeps
    // the origin inside.
    void Encapsulate(const Vec3& point) { SetMinMax(glm::min(Min(), point), glm::max(Max(), point)); }
    void Encapsulate(const Bounds& other) {
        SetMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
    }
    // Half goes to each side: with amount 0.5, extents of 1 become 1.25 and the size goes from 2
    // to 2.5.
    void Expand(float amount) { extents += Vec3(amount * 0.5f); }

    bool Contains(const Vec3& p) const {
        const Vec3 lo = Min(), hi = Max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    bool Intersects(const Bounds& o) const {
        const Vec3 d = glm::abs(center - o.center), e = extents + o.extents;
        return d.x <= e.x && d.y <= e.y && d.z <= e.z;
    }

    // The axis-aligned box around this box after an affine transform.
    Bounds Transformed(const Mat4& m) const {
        const Vec3 c = Vec3(m * Vec4(center, 1.f));
        const glm::mat3 a = glm::mat3(m);
        // Absolute values add up how far each turned axis reaches, whatever its sign: extents of 1
        // turned 45 degrees about z give 0.707 + 0.707 = 1.414 in x and y.
        const Vec3 e = glm::abs(a[0]) * extents.x + glm::abs(a[1]) * extents.y + glm::abs(a[2]) * extents.z;
        // Filled field by field because the two-argument constructor would halve the extents
        // again.
        Bounds out;
        out.center = c;
        out.extents = e;
        return out;
    }

    friend bool operator==(const Bounds&, const Bounds&) = default;
};

}  // namespace engine
