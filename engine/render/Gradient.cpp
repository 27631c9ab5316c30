/*
 * Turns a list of timed colours into a colour for any position. The constructor establishes the
 * order and finite range that Evaluate relies on, and FromJson builds through it or hands back the
 * fallback.
 */
#include "engine/render/Gradient.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/JsonFields.h"

namespace engine {

Gradient::Gradient(std::vector<Key> keys) : keys_(std::move(keys)) {
    // A NaN time would break the ordering the sort needs, so non-finite times become 0.
    for (Key& k : keys_) k.time = std::isfinite(k.time) ? math::Clamp01(k.time) : 0.f;
    // Stable, so keys with equal times keep their given order and form a hard colour step.
    std::stable_sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

Color Gradient::Evaluate(float t) const {
    if (keys_.empty()) return Color::White();
    // Written as a negation so that a NaN position also ends here.
    if (!(t > keys_.front().time)) return keys_.front().color;
    if (t >= keys_.back().time) return keys_.back().color;
    // Finds the first key strictly later than t, so the division below is never by zero. With keys
    // at 0, 0.5, 0.5 and 1, t = 0.5 blends from the second 0.5 key.
    const auto next =
        std::upper_bound(keys_.begin(), keys_.end(), t, [](float v, const Key& k) { return v < k.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    return Color::Lerp(a.color, b.color, (t - a.time) / (b.time - a.time));
}

Gradient Gradient::FromJson(const nlohmann::json& j, std::string_view where, const Gradient& fallback) {
    JsonReadContext ctx{std::string(where)};
    Color single;
    // A flat array such as [1, 0, 0] is tried as a single colour; an empty array goes on to the
    // key branch and is reported there.
    if (!j.is_array() || (!j.empty() && !j[0].is_array())) {
        if (detail::ReadColor(j, single, ctx, "")) return Constant(single);
    } else {
        std::vector<Key> keys;
        for (size_t i = 0; i < j.size() && !ctx.HasErrors(); ++i) {
            const nlohmann::json& entry = j[i];
            Key key;
            if (!entry.is_array() || entry.size() != 2 || !entry[0].is_number()) {
                ctx.Error(Concat("key ", i), "expected [time, colour]");
                break;
            }
            key.time = entry[0].get<float>();
            if (!keys.empty() && key.time < keys.back().time)
                ctx.Error(Concat("key ", i), "times must not decrease");
            if (detail::ReadColor(entry[1], key.color, ctx, Concat("key ", i))) keys.push_back(key);
        }
        if (!ctx.HasErrors() && !keys.empty()) return Gradient(std::move(keys));
        if (!ctx.HasErrors()) ctx.Error("", "a gradient needs at least one key");
    }
    // Each problem was logged with its place; the field keeps its value.
    return fallback;
}

}  // namespace engine
