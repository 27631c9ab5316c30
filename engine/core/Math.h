#pragma once
// The maths conventions every layer shares: left-handed axes (x right, y up, z forward),
// quaternion rotations, degrees in data and API.
#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>
#include <limits>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

namespace math {

inline constexpr Vec3 Up{0.f, 1.f, 0.f};
inline constexpr Vec3 Down{0.f, -1.f, 0.f};
inline constexpr Vec3 Forward{0.f, 0.f, 1.f};
inline constexpr Vec3 Back{0.f, 0.f, -1.f};
inline constexpr Vec3 Right{1.f, 0.f, 0.f};
inline constexpr Vec3 Left{-1.f, 0.f, 0.f};
inline constexpr Vec3 Zero{0.f, 0.f, 0.f};
inline constexpr Vec3 One{1.f, 1.f, 1.f};
inline constexpr float Deg2Rad = 0.017453292519943295f;
inline constexpr float Rad2Deg = 57.29577951308232f;
// The smallest positive normal float: what "not zero" means before a division.
inline constexpr float Tiny = std::numeric_limits<float>::min();
inline constexpr float Epsilon = 1e-5f;

inline const Quat Identity{1.f, 0.f, 0.f, 0.f};

// |a - b| < max(1e-6 * max(|a|, |b|), 8 * smallest positive float).
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                                       std::numeric_limits<float>::denorm_min() * 8.f);
}

inline bool IsFinite(float v) {
    return std::isfinite(v);
}
inline bool IsFinite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool IsFinite(const Quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// A vector of length <= 1e-5 normalises to zero instead of NaN.
inline Vec3 Normalize(const Vec3& v) {
    const float len = glm::length(v);
    return len > Epsilon ? v / len : Zero;
}
inline Vec2 Normalize(const Vec2& v) {
    const float len = glm::length(v);
    return len > Epsilon ? v / len : Vec2{0.f};
}

// A zero (or non-finite) quaternion stands for no rotation.
inline Quat Sanitize(const Quat& q) {
    const float len2 = glm::dot(q, q);
    if (!(len2 > 1e-12f) || !std::isfinite(len2)) return Identity;
    return q / std::sqrt(len2);
}

inline Quat AngleAxis(float degrees, const Vec3& axis) {
    const Vec3 n = Normalize(axis);
    if (n == Zero) return Identity;
    return glm::angleAxis(degrees * Deg2Rad, n);
}

// Euler angles in degrees, applied z, then x, then y.
inline Quat Euler(const Vec3& degrees) {
    return AngleAxis(degrees.y, Up) * AngleAxis(degrees.x, Right) * AngleAxis(degrees.z, Forward);
}
inline Quat Euler(float x, float y, float z) {
    return Euler(Vec3{x, y, z});
}

// Inverse of Euler(): angles in [0, 360).
Vec3 EulerAngles(const Quat& q);

// Rotation whose forward (+z) looks along `forward` with `up` as close to up as possible.
Quat LookRotation(const Vec3& forward, const Vec3& up = Up);

inline Vec3 RightOf(const Vec3& forward, const Vec3& up) {
    return Normalize(glm::cross(up, forward));
}

inline float Clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float InverseLerp(float a, float b, float v) {
    return a == b ? 0.f : Clamp01((v - a) / (b - a));
}
inline Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * Clamp01(t);
}
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt);
// Shortest signed difference between two angles in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
// Angle between two vectors in degrees, [0, 180].
float Angle(const Vec3& a, const Vec3& b);
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& normal);

// Round half to even, as every number shown to the player is.
inline float RoundToEven(float v) {
    return std::nearbyint(v);
}
int RoundToEvenInt(float v);
// a + b held to the int range, for stored counters that a damaged save may hold near its ends.
inline int SaturatingAdd(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(
        std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

Mat4 TRS(const Vec3& position, const Quat& rotation, const Vec3& scale);

}  // namespace math
}  // namespace engine
