#pragma once
// Colour along 0..1 (a particle's life, a line's length): keys joined linearly, held flat before
// the first and after the last. JSON: one colour, or [[t, colour], ...] with t in [0, 1] rising.
#include <nlohmann/json_fwd.hpp>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

class Gradient {
public:
    struct Key {
        float time = 0.f;
        Color color = Color::White();
    };

    Gradient() = default;  // white throughout
    // Keys are put in time order; times are clamped to [0, 1].
    explicit Gradient(std::vector<Key> keys);
    static Gradient Constant(const Color& c) { return Gradient({{0.f, c}}); }
    static Gradient Blend(const Color& from, const Color& to) { return Gradient({{0.f, from}, {1.f, to}}); }

    Color Evaluate(float t) const;
    const std::vector<Key>& Keys() const { return keys_; }

    static Gradient FromJson(const nlohmann::json& j, std::string_view where, const Gradient& fallback);

private:
    std::vector<Key> keys_;
};

}  // namespace engine
