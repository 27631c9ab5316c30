#pragma once
// A number that is either constant or picked at random between two bounds (particle start values).
// JSON: a number, or [min, max].
#include <nlohmann/json_fwd.hpp>
#include <string_view>

#include "engine/core/Random.h"

namespace engine {

struct FloatRange {
    float min = 0.f;
    float max = 0.f;

    constexpr FloatRange() = default;
    constexpr FloatRange(float value) : min(value), max(value) {}  // NOLINT: a constant reads as a number
    constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}

    float Pick(Random& random) const { return min == max ? min : random.Range(min, max); }
    float Largest() const { return min > max ? min : max; }

    static FloatRange FromJson(const nlohmann::json& j, std::string_view where, const FloatRange& fallback);
    friend bool operator==(const FloatRange&, const FloatRange&) = default;
};

}  // namespace engine
