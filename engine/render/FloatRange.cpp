/*
 * Reads a range from a finite JSON number or a pair of them; anything else is logged and yields
 * the fallback.
 */
#include "engine/render/FloatRange.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {
namespace {

bool ReadFinite(const nlohmann::json& j, float& out) {
    if (!j.is_number()) return false;
    const double v = j.get<double>();
    if (!std::isfinite(v)) return false;
    out = static_cast<float>(v);
    return true;
}

}  // namespace

FloatRange FloatRange::FromJson(const nlohmann::json& j, std::string_view where, const FloatRange& fallback) {
    FloatRange r;
    if (ReadFinite(j, r.min)) return FloatRange(r.min);
    // Bounds stay in the order written: [5, 2] gives min 5 and max 2, which is why Largest
    // compares them.
    if (j.is_array() && j.size() == 2 && ReadFinite(j[0], r.min) && ReadFinite(j[1], r.max)) return r;
    LogError(where, ": expected a number or [min, max]; keeping ", fallback.min, "..", fallback.max);
    return fallback;
}

}  // namespace engine
