#pragma once
// Field reflection: a class lists its fields once, in declaration order, through
//   template <class V> void Reflect(V& v) { v("speed", speed); v("lanes", lanes, FieldMarks{...}); }
// and every visitor (JSON loading, remote values, the debug console) walks that one list.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace engine {

namespace mark {
inline constexpr uint32_t Range = 1u << 0;     // min and max are meaningful
inline constexpr uint32_t Hidden = 1u << 1;    // not shown in the debug console
inline constexpr uint32_t ReadOnly = 1u << 2;  // shown, not edited
// Bits from here up are free for the game's own marks.
inline constexpr uint32_t FirstGameMark = 1u << 16;
}  // namespace mark

struct FieldMarks {
    uint32_t flags = 0;
    float min = 0.f;
    float max = 0.f;
    std::string_view category{};
    std::string_view text{};  // a mark's argument (a key prefix, a tooltip)

    bool Has(uint32_t bit) const { return (flags & bit) != 0; }
    static FieldMarks Ranged(float lo, float hi) { return FieldMarks{mark::Range, lo, hi}; }
    // These marks with a valid range added.
    FieldMarks Within(float lo, float hi) const {
        FieldMarks ranged = *this;
        ranged.flags |= mark::Range;
        ranged.min = lo;
        ranged.max = hi;
        return ranged;
    }
    // Whether a field with these marks may hold `value`: anything without a range, inside the range
    // otherwise (NaN never is).
    template <class Number>
    requires std::is_arithmetic_v<Number>
    bool Admits(Number value) const {
        if (!Has(mark::Range)) return true;
        const double v = static_cast<double>(value);
        return v >= min && v <= max;
    }
    static FieldMarks Flags(uint32_t bits, std::string_view text = {}) {
        return FieldMarks{bits, 0.f, 0.f, {}, text};
    }
};

// Accepts any field; used to detect whether a type is reflectable.
struct NullFieldVisitor {
    template <class T>
    void operator()(std::string_view, T&, const FieldMarks& = {}) {}
};

template <class T>
concept Reflectable = requires(T& t, NullFieldVisitor& v) {
    t.Reflect(v);
};

// An enum field seen through its integer value.
struct EnumFieldRef {
    std::function<int64_t()> get;
    std::function<void(int64_t)> set;
};

// A field seen without its static type: what type-erased visitors (console, remote values) receive.
using FieldRef = std::variant<std::monostate, bool*, int32_t*, int64_t*, float*, double*, std::string*, Vec2*,
                              Vec3*, Vec4*, Color*, std::vector<int32_t>*, std::vector<float>*,
                              std::vector<double>*, std::vector<std::string>*, EnumFieldRef>;

using FieldRefFn = std::function<void(std::string_view name, FieldRef ref, const FieldMarks& marks)>;

// Adapts a FieldRefFn to the Reflect() visitor shape.
class FieldRefVisitor {
public:
    explicit FieldRefVisitor(const FieldRefFn& fn) : fn_(fn) {}

    template <class T>
    void operator()(std::string_view name, T& field, const FieldMarks& marks = {}) {
        if constexpr (std::is_constructible_v<FieldRef, T*> && !std::is_same_v<T, std::monostate>) {
            fn_(name, FieldRef(&field), marks);
        } else if constexpr (std::is_enum_v<T>) {
            fn_(name,
                FieldRef(EnumFieldRef{[&field] { return static_cast<int64_t>(field); },
                                      [&field](int64_t v) { field = static_cast<T>(v); }}),
                marks);
        } else {
            fn_(name, FieldRef(std::monostate{}), marks);
        }
    }

private:
    const FieldRefFn& fn_;
};

template <Reflectable T>
void VisitFields(T& object, const FieldRefFn& fn) {
    FieldRefVisitor visitor(fn);
    object.Reflect(visitor);
}

}  // namespace engine
