/*
 * Stores a curve as keys sorted by time and evaluates it by cubic Hermite interpolation. The
 * constructor and AddKey both keep the two rules Evaluate depends on: key fields are finite and
 * times never decrease. FromJson is stricter than the constructor: one bad or out-of-order key
 * rejects the whole input in favour of the fallback. Outside the keys' time range the first or
 * last value holds, and a curve without keys gives 0.
 */
#include "engine/core/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

bool IsFiniteKey(const AnimationCurve::Key& k) {
    return std::isfinite(k.time) && std::isfinite(k.value) && std::isfinite(k.inTangent) &&
           std::isfinite(k.outTangent);
}

float Slope(const AnimationCurve::Key& a, const AnimationCurve::Key& b) {
    const float dt = b.time - a.time;
    return dt > 0.f ? (b.value - a.value) / dt : 0.f;
}

bool ByTime(const AnimationCurve::Key& a, const AnimationCurve::Key& b) {
    return a.time < b.time;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Key> keys) : keys_(std::move(keys)) {
    // Must come before the sort, as a NaN time would break the ordering that stable_sort requires.
    const auto dropped = std::erase_if(keys_, [](const Key& k) { return !IsFiniteKey(k); });
    if (dropped > 0) LogError("AnimationCurve: dropped ", dropped, " key(s) with a non-finite field");
    // Stable, so keys that share a time keep their given order and can form a step.
    std::stable_sort(keys_.begin(), keys_.end(), ByTime);
}

AnimationCurve AnimationCurve::Linear(float startTime, float startValue, float endTime, float endValue) {
    Key a{startTime, startValue}, b{endTime, endValue};
    const float slope = Slope(a, b);
    // A Hermite segment is a straight, evenly paced line only when the tangents at both ends equal
    // its slope.
    a.outTangent = a.inTangent = b.inTangent = b.outTangent = slope;
    return AnimationCurve({a, b});
}

AnimationCurve AnimationCurve::Constant(float value, float startTime, float endTime) {
    return AnimationCurve({{startTime, value}, {endTime, value}});
}

// The shape comes from Key's default tangents, so changing those defaults changes this curve.
AnimationCurve AnimationCurve::EaseInOut(float startTime, float startValue, float endTime, float endValue) {
    return AnimationCurve({{startTime, startValue}, {endTime, endValue}});
}

AnimationCurve AnimationCurve::FromJson(const nlohmann::json& json, std::string_view where,
                                        const AnimationCurve& fallback) {
    auto fail = [&](const std::string& problem) {
        LogError("AnimationCurve ", where, ": ", problem, "; using the default curve");
        return fallback;
    };
    if (!json.is_array()) return fail("expected an array of keys [[time, value], ...]");

    std::vector<Key> keys;
    std::vector<bool> straight;  // keys given without tangents
    for (size_t i = 0; i < json.size(); ++i) {
        const nlohmann::json& entry = json[i];
        const std::string name = Concat("key ", i);
        if (!entry.is_array() || (entry.size() != 2 && entry.size() != 4)) {
            return fail(Concat(name, " must be [time, value] or [time, value, inTangent, outTangent]"));
        }
        float fields[4] = {0.f, 0.f, 0.f, 0.f};
        for (size_t f = 0; f < entry.size(); ++f) {
            if (!entry[f].is_number()) return fail(Concat(name, " holds something other than a number"));
            const double number = entry[f].get<double>();
            // Written as a negated <= so that NaN fails too, and tested on the double, before the
            // cast to float.
            if (!(std::fabs(number) <= std::numeric_limits<float>::max())) {
                return fail(Concat(name, " holds a number out of range"));
            }
            fields[f] = static_cast<float>(number);
        }
        if (!keys.empty() && fields[0] < keys.back().time) {
            return fail(
                Concat(name, " at time ", fields[0], " comes before the previous key at ", keys.back().time));
        }
        keys.push_back({fields[0], fields[1], fields[2], fields[3]});
        straight.push_back(entry.size() == 2);
    }
    // A second pass, because an outgoing tangent needs the next key. For [[0, 0], [1, 2], [3, 2]]
    // the middle key gets 2 in and 0 out, which makes both segments straight.
    for (size_t i = 0; i < keys.size(); ++i) {
        if (!straight[i]) continue;
        keys[i].inTangent = i > 0 ? Slope(keys[i - 1], keys[i]) : 0.f;
        keys[i].outTangent = i + 1 < keys.size() ? Slope(keys[i], keys[i + 1]) : 0.f;
    }
    return AnimationCurve(std::move(keys));
}

nlohmann::json AnimationCurve::ToJson() const {
    nlohmann::json out = nlohmann::json::array();
    for (const Key& k : keys_) out.push_back({k.time, k.value, k.inTangent, k.outTangent});
    return out;
}

void AnimationCurve::AddKey(const Key& key) {
    if (!IsFiniteKey(key)) {
        LogError("AnimationCurve: refused a key with a non-finite field");
        return;
    }
    // Goes after keys of the same time, so the newest of them comes last.
    keys_.insert(std::upper_bound(keys_.begin(), keys_.end(), key, ByTime), key);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.f;
    if (!(time > keys_.front().time)) return keys_.front().value;  // NaN too
    if (time >= keys_.back().time) return keys_.back().value;
    // Finds the first key strictly later than `time`; the guards above ensure that it exists and
    // has a predecessor. So dt is above zero even where keys share a time, and at a step between
    // the end keys the later key's value applies.
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), Key{time}, ByTime);
    const Key& a = *(next - 1);
    const Key& b = *next;
    const float dt = b.time - a.time;
    const float s = (time - a.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    // Tangents are slopes per unit of time, hence the factor dt. With both tangents zero and
    // values from 0 to 1, s = 0.25 gives -2 * 0.015625 + 3 * 0.0625 = 0.15625.
    return (2.f * s3 - 3.f * s2 + 1.f) * a.value + (s3 - 2.f * s2 + s) * dt * a.outTangent +
           (-2.f * s3 + 3.f * s2) * b.value + (s3 - s2) * dt * b.inTangent;
}

}  // namespace engine
