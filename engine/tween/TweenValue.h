#pragma once
// What a tween changes: a value reached through a getter and a setter, eased from a start read
// when the tween starts to an end, or one of the shaped motions (added rotation, jump, shake).
#include <concepts>
#include <cstdint>
#include <functional>
#include <optional>
#include <variant>

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace engine {

template <class T>
concept Tweenable = std::same_as<T, float> || std::same_as<T, Vec2> || std::same_as<T, Vec3> ||
    std::same_as<T, Vec4> || std::same_as<T, Quat> || std::same_as<T, Color>;

template <class T>
struct TweenAccessor {
    std::function<T()> get;
    std::function<void(const T&)> set;
};

class TweenValue {
public:
    TweenValue() = default;  // changes nothing (delayed calls)

    template <Tweenable T>
    static TweenValue To(TweenAccessor<T> access, const T& end) {
        TweenValue v;
        v.shape_ = Lerped<T>{std::move(access), end, end};
        return v;
    }
    // Rotation by `degrees` about `axis` composed with the start rotation: before it when
    // `premultiply` (an axis fixed in the accessor's space), after it otherwise (the object's own axis).
    static TweenValue AddedRotation(TweenAccessor<Quat> access, const Vec3& axis, float degrees,
                                    bool premultiply);
    static TweenValue Jump(TweenAccessor<Vec3> access, const Vec3& end, float height, int jumps);
    static TweenValue Shake(TweenAccessor<Vec3> access, const Vec3& strength, int vibrato, float randomness,
                            bool fadeOut, uint32_t seed);

    bool IsEmpty() const { return std::holds_alternative<std::monostate>(shape_); }
    // False when an end, axis, angle, height or strength is NaN or infinite.
    bool IsFinite() const;
    // Reads the start value; `duration` (one loop, seconds) spaces a shake's turns.
    void Capture(float duration);
    // Sets the value at eased progress `eased` of a loop, moved on by `loops` whole changes
    // (incremental loops).
    void Apply(float eased, float loops) const;
    // How far the value would travel from where it is now, for speed-based tweens; nothing for
    // shapes without a travel (shakes, delayed calls).
    std::optional<float> Travel() const;

private:
    template <class T>
    struct Lerped {
        TweenAccessor<T> access;
        T start, end;
    };
    struct Added {
        TweenAccessor<Quat> access;
        Vec3 axis;
        float degrees;
        bool premultiply;
        Quat start;
    };
    struct Jumped {
        TweenAccessor<Vec3> access;
        Vec3 start, end;
        float height;
        int jumps;
    };
    struct Shaken {
        TweenAccessor<Vec3> access;
        Vec3 start, strength;
        int vibrato;
        float randomness;  // degrees a turn may stray from straight back
        bool fadeOut;
        uint32_t seed;
        int turns;
    };

    std::variant<std::monostate, Lerped<float>, Lerped<Vec2>, Lerped<Vec3>, Lerped<Vec4>, Lerped<Quat>,
                 Lerped<Color>, Added, Jumped, Shaken>
        shape_;
};

}  // namespace engine
