/*
 * Converts between quaternions, Euler degrees and matrices, and supplies stepping, damping, angle
 * and rounding helpers. The functions keep no state of their own; SmoothDamp's velocity belongs to
 * the caller, who passes the same variable in on each step. Several of them give degenerate input,
 * such as a zero-length vector, a defined result instead of NaN.
 */
#include "engine/core/Math.h"

namespace engine::math {

Vec3 EulerAngles(const Quat& qIn) {
    const Quat q = Sanitize(qIn);
    // q = qy * qx * qz; recover x from the rotated forward's pitch.
    const Mat4 m = glm::mat4_cast(q);
    // Column-major: m[col][row]. Rotated axes: right = m[0], up = m[1], forward = m[2].
    const float sx = -m[2][1];
    float x, y, z;
    // Away from the poles cos x is positive and cancels inside each atan2. Near a pitch of ±90 it
    // vanishes, and yaw and roll turn about the same axis, so roll is set to 0 and yaw takes the
    // whole turn: (90, 30, 10) reads back as (90, 20, 0).
    if (std::fabs(sx) < 0.99999f) {
        x = std::asin(std::clamp(sx, -1.f, 1.f));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.f;
    }
    auto wrap = [](float deg) {
        float r = std::fmod(deg, 360.f);
        if (r < 0) r += 360.f;
        // Adding 360 to a tiny negative angle can round to 360 itself, which would break the [0,
        // 360) range.
        if (r >= 360.f - 1e-4f) r = 0.f;
        return r;
    };
    return {wrap(x * Rad2Deg), wrap(y * Rad2Deg), wrap(z * Rad2Deg)};
}

Quat LookRotation(const Vec3& forwardIn, const Vec3& upIn) {
    const Vec3 f = Normalize(forwardIn);
    if (f == Zero) return Identity;
    Vec3 r = Normalize(glm::cross(upIn, f));
    if (r == Zero) {
        // Looking straight along up: pick any right-angle axis.
        r = Normalize(glm::cross(std::fabs(f.y) < 0.9f ? Up : Forward, f));
    }
    // f and r are perpendicular unit vectors, so u needs no normalising and the three columns form
    // a pure rotation, as quat_cast requires.
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return Sanitize(glm::quat_cast(m));
}

// Lands exactly on the target without overshoot: from 3 towards 10 by 4 gives 7, then 10. A
// negative maxDelta moves away from the target.
float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    const Vec3 d = target - current;
    const float len = glm::length(d);
    // The zero-length test still matters when maxDelta is negative, where it prevents a division
    // by zero.
    if (len <= maxDelta || len == 0.f) return target;
    return current + d / len * maxDelta;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float x = omega * dt;
    // Approximates e^-x, the decay of a critically damped spring over this step.
    const float exp = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    const float originalTo = target;
    const float maxChange = maxSpeed * smoothTime;
    // Speed is limited by shortening the gap: maxSpeed 10 and smoothTime 0.5 allow a gap of 5, and
    // target is moved to match.
    change = std::clamp(change, -maxChange, maxChange);
    target = current - change;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // True once the step reaches or passes the real target; the value then stops there with zero
    // velocity.
    if ((originalTo - current > 0.f) == (output > originalTo)) {
        output = originalTo;
        velocity = dt > 0 ? (output - originalTo) / dt : 0.f;
    }
    return output;
}

float DeltaAngle(float current, float target) {
    // fmod leaves a value within one turn, so a single correction suffices: 350 to 10 gives -340,
    // then 20.
    float d = std::fmod(target - current, 360.f);
    if (d > 180.f) d -= 360.f;
    if (d <= -180.f) d += 360.f;
    return d;
}

float Angle(const Vec3& a, const Vec3& b) {
    const float denom = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (denom < 1e-15f) return 0.f;
    // Rounding can push the ratio just past 1, where acos would return NaN.
    return std::acos(std::clamp(glm::dot(a, b) / denom, -1.f, 1.f)) * Rad2Deg;
}

float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
    const float a = Angle(from, to);
    return glm::dot(axis, glm::cross(from, to)) < 0.f ? -a : a;
}

Vec3 ProjectOnPlane(const Vec3& v, const Vec3& normal) {
    // Dividing by the squared length means the normal need not be a unit vector.
    const float n2 = glm::dot(normal, normal);
    if (n2 < 1e-12f) return v;
    return v - normal * (glm::dot(v, normal) / n2);
}

int RoundToEvenInt(float v) {
    if (!std::isfinite(v)) return 0;
    // The limits are compared in double because float cannot hold 2147483647, and casting an
    // out-of-range value is undefined. Ties go to even: 2.5 gives 2, 3.5 gives 4.
    const double r = std::nearbyint(static_cast<double>(v));
    if (r >= 2147483647.0) return 2147483647;
    if (r <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(r);
}

Mat4 TRS(const Vec3& position, const Quat& rotation, const Vec3& scale) {
    // Scaling the columns equals rotation times scale, so a point is scaled first, then rotated,
    // then moved.
    Mat4 m = glm::mat4_cast(rotation);
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vec4(position, 1.f);
    return m;
}

}  // namespace engine::math
