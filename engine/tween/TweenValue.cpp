/*
 * Changes a value held behind a getter and a setter by a plain blend, an added rotation, a jump or
 * a shake. A factory stores one of these shapes in the variant `shape_`, and the other methods
 * pick the matching branch at compile time through std::visit. Capture has to run before the first
 * Apply, because Apply works from the stored start and not from the current value, so repeated
 * calls do not pile up error. The free helpers supply blending, distance and finiteness tests for
 * the different value types. A shake's directions are hashed from its seed, so Apply can stay
 * const.
 */
#include "engine/tween/TweenValue.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

Vec4 AsVec4(const Color& c) {
    return c.ToVec4();
}

float Mix(float a, float b, float t) {
    return a + (b - a) * t;
}
template <class V>
V Mix(const V& a, const V& b, float t) {
    return a + (b - a) * t;
}
Color Mix(const Color& a, const Color& b, float t) {
    return Color::FromVec4(Mix(AsVec4(a), AsVec4(b), t));
}
Quat Mix(const Quat& a, const Quat& b, float t) {
    return glm::slerp(a, b, t);
}

// Value at progress `t` of loop `loops`: whole loops add whole changes.
template <class T>
T Advance(const T& start, const T& end, float t, float loops) {
    // The blend is not clamped: from 0 to 10 at t 0.5 with 2 loops it gives 25, two whole changes
    // of 10 and half of a third.
    return Mix(start, end, loops + t);
}
Quat Advance(const Quat& start, const Quat& end, float t, float loops) {
    const Quat step = Mix(start, end, t);
    if (loops == 0.f) return step;
    // The whole turn is taken out as an angle and an axis so that it can be repeated past one arc.
    // From 0 to 90 degrees at t 0.5 with 2 loops, `step` is 45 degrees and the extra turn 180,
    // together 225.
    Quat change = end * glm::inverse(start);
    // q and -q are the same rotation; the one with w >= 0 turns by at most 180 degrees, which is
    // the way slerp goes as well.
    if (change.w < 0.f) change = -change;
    const float angle = glm::angle(change);
    // With next to no turn the axis is ill-defined, and repeating the turn would add nothing
    // visible.
    if (angle < 1e-6f) return step;
    return glm::angleAxis(angle * loops, glm::axis(change)) * step;
}

float Distance(float a, float b) {
    return std::fabs(b - a);
}
template <class V>
float Distance(const V& a, const V& b) {
    return glm::length(b - a);
}
float Distance(const Color& a, const Color& b) {
    return glm::length(AsVec4(b) - AsVec4(a));
}
float Distance(const Quat& a, const Quat& b) {
    // Rounding can lift the dot product above 1, where acos gives NaN. The absolute value makes q
    // and -q count as no distance apart.
    const float d = std::min(1.f, std::fabs(glm::dot(math::Sanitize(a), math::Sanitize(b))));
    return 2.f * std::acos(d) * math::Rad2Deg;
}

bool Finite(float v) {
    return std::isfinite(v);
}
template <class V>
bool Finite(const V& v) {
    for (int i = 0; i < V::length(); ++i)
        if (!std::isfinite(v[i])) return false;
    return true;
}
bool Finite(const Color& c) {
    return Finite(c.ToVec4());
}

uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}
float Unit(uint32_t seed, uint32_t index, uint32_t salt) {
    // Four salts per index keep the draws for one index apart. The 24 bits left by the shift fit a
    // float exactly, so the result is at least 0 and below 1.
    return static_cast<float>(Hash(seed ^ Hash(index * 4u + salt)) >> 8) * (1.f / 16777216.f);
}

Vec3 RandomDirection(uint32_t seed) {
    // An even z together with an even angle around it spreads directions evenly over the sphere.
    const float z = 2.f * Unit(seed, 0, 0) - 1.f;
    const float phi = 2.f * std::numbers::pi_v<float> * Unit(seed, 0, 1);
    const float r = std::sqrt(std::max(0.f, 1.f - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}

// A direction at most `maxDegrees` away from `axis`.
Vec3 WithinCone(const Vec3& axis, float maxDegrees, float u, float v) {
    const float theta = maxDegrees * u * math::Deg2Rad;
    const float phi = 2.f * std::numbers::pi_v<float> * v;
    // `p` and `q` span the plane across `axis`, which must have unit length. Near Right the cross
    // product with Right would almost vanish, so Up takes its place.
    const Vec3 p = math::Normalize(glm::cross(axis, std::fabs(axis.x) < 0.9f ? math::Right : math::Up));
    const Vec3 q = glm::cross(axis, p);
    return axis * std::cos(theta) + (p * std::cos(phi) + q * std::sin(phi)) * std::sin(theta);
}

}  // namespace

TweenValue TweenValue::AddedRotation(TweenAccessor<Quat> access, const Vec3& axis, float degrees,
                                     bool premultiply) {
    TweenValue v;
    v.shape_ = Added{std::move(access), math::Normalize(axis), degrees, premultiply, math::Identity};
    return v;
}

TweenValue TweenValue::Jump(TweenAccessor<Vec3> access, const Vec3& end, float height, int jumps) {
    TweenValue v;
    // The start equals the end until Capture reads the real one. With no jumps the motion is a
    // straight move.
    v.shape_ = Jumped{std::move(access), end, end, height, std::max(0, jumps)};
    return v;
}

TweenValue TweenValue::Shake(TweenAccessor<Vec3> access, const Vec3& strength, int vibrato, float randomness,
                             bool fadeOut, uint32_t seed) {
    TweenValue v;
    // Two turns stand until Capture knows the duration.
    v.shape_ = Shaken{
        std::move(access), Vec3{0.f}, strength, std::max(1, vibrato), std::clamp(randomness, 0.f, 180.f),
        fadeOut,           seed,      2};
    return v;
}

bool TweenValue::IsFinite() const {
    return std::visit(
        [](const auto& s) {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, std::monostate>) {
                return true;
            } else if constexpr (std::is_same_v<S, Added>) {
                return Finite(s.axis) && Finite(s.degrees);
            } else if constexpr (std::is_same_v<S, Jumped>) {
                return Finite(s.end) && Finite(s.height);
            } else if constexpr (std::is_same_v<S, Shaken>) {
                return Finite(s.strength) && Finite(s.randomness);
            } else {
                return Finite(s.end);
            }
        },
        shape_);
}

void TweenValue::Capture(float duration) {
    std::visit(
        [&](auto& s) {
            using S = std::decay_t<decltype(s)>;
            if constexpr (!std::is_same_v<S, std::monostate>) {
                // Without a getter the start keeps what the factory gave it.
                if (s.access.get) s.start = s.access.get();
            }
            if constexpr (std::is_same_v<S, Shaken>) {
                // Vibrato 10 over 0.5 seconds gives 5 turns. At least 2 are needed, since the turn
                // points at both ends are zero and a single turn would not move.
                s.turns = std::max(2, static_cast<int>(static_cast<float>(s.vibrato) * duration));
            }
        },
        shape_);
}

void TweenValue::Apply(float eased, float loops) const {
    std::visit(
        [&](const auto& s) {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, std::monostate>) {
                return;
            } else {
                if (!s.access.set) return;
                if constexpr (std::is_same_v<S, Added>) {
                    // One angle covers loops and progress, so turns past 360 degrees survive: 90
                    // degrees at 2 loops and eased 0.5 is 225.
                    const Quat turn = math::AngleAxis(s.degrees * (loops + eased), s.axis);
                    s.access.set(s.premultiply ? turn * s.start : s.start * turn);
                } else if constexpr (std::is_same_v<S, Jumped>) {
                    // The parabola 4p(1-p) is 0 at both ends of a hop and 1 in its middle. With 2
                    // jumps, eased 0.25 is the top of the first hop and eased 1 lands exactly on
                    // the end.
                    const float hops = eased * static_cast<float>(s.jumps);
                    const float phase = hops - std::floor(hops);
                    s.access.set(Advance(s.start, s.end, eased, loops) +
                                 math::Up * (s.height * 4.f * phase * (1.f - phase)));
                } else if constexpr (std::is_same_v<S, Shaken>) {
                    // Turn points alternate roughly back and forth; the first and last are the start.
                    const auto point = [&](int i) -> Vec3 {
                        if (i <= 0 || i >= s.turns) return Vec3{0.f};
                        const Vec3 base = RandomDirection(s.seed) * (i % 2 == 0 ? 1.f : -1.f);
                        const auto index = static_cast<uint32_t>(i);
                        // Only along the axes the strength allows, so that a flat shake is not wasted on
                        // the axis it leaves still.
                        const Vec3 axes{s.strength.x != 0.f, s.strength.y != 0.f, s.strength.z != 0.f};
                        Vec3 dir = math::Normalize(
                            WithinCone(base, s.randomness, Unit(s.seed, index, 2), Unit(s.seed, index, 3)) *
                            axes);
                        // The mask can remove the whole direction; the diagonal of the allowed
                        // axes then stands in.
                        if (dir == math::Zero) dir = math::Normalize(axes);
                        const float fade =
                            s.fadeOut ? 1.f - static_cast<float>(i) / static_cast<float>(s.turns) : 1.f;
                        return s.strength * dir * fade;
                    };
                    // Eased values are clamped because there are no points outside the range. At 1
                    // the index is held at the last segment with a fraction of 1, which lands on
                    // the closing zero point and so on the start value.
                    const float u = math::Clamp01(eased) * static_cast<float>(s.turns);
                    const int i = std::min(static_cast<int>(u), s.turns - 1);
                    s.access.set(s.start + Mix(point(i), point(i + 1), u - static_cast<float>(i)));
                } else {
                    s.access.set(Advance(s.start, s.end, eased, loops));
                }
            }
        },
        shape_);
}

std::optional<float> TweenValue::Travel() const {
    return std::visit(
        [](const auto& s) -> std::optional<float> {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, std::monostate> || std::is_same_v<S, Shaken>) {
                return std::nullopt;
            } else if constexpr (std::is_same_v<S, Added>) {
                return std::fabs(s.degrees);
            } else {
                if (!s.access.get) return std::nullopt;
                // Measured from the live value, not the captured start, so it can be asked before
                // Capture. Rotations answer in degrees, and a jump counts its straight path
                // without the hops.
                return Distance(s.access.get(), s.end);
            }
        },
        shape_);
}

}  // namespace engine
