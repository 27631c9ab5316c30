#pragma once
// A value over time given by keyframes joined by cubic Hermite pieces; before the first key and
// after the last it holds their values. Two keys at the same time make a jump.
#include <nlohmann/json_fwd.hpp>
#include <string_view>
#include <vector>

namespace engine {

class AnimationCurve {
public:
    struct Key {
        float time = 0.f;
        float value = 0.f;
        float inTangent = 0.f;   // slope arriving at the key
        float outTangent = 0.f;  // slope leaving it
    };

    AnimationCurve() = default;  // no keys: evaluates to 0
    // Keys are put in time order; keys with a non-finite field are dropped with a logged error.
    explicit AnimationCurve(std::vector<Key> keys);

    static AnimationCurve Linear(float startTime = 0.f, float startValue = 0.f, float endTime = 1.f,
                                 float endValue = 1.f);
    static AnimationCurve Constant(float value, float startTime = 0.f, float endTime = 1.f);
    // Flat at both ends (zero tangents), the usual smooth step.
    static AnimationCurve EaseInOut(float startTime = 0.f, float startValue = 0.f, float endTime = 1.f,
                                    float endValue = 1.f);

    // Reads [[t, v], [t, v, inTangent, outTangent], ...] with times that never decrease. A key given
    // as [t, v] gets tangents that point straight at its neighbours, so such keys join in lines.
    // Anything else is logged, naming `where`, and answered with `fallback`.
    static AnimationCurve FromJson(const nlohmann::json& json, std::string_view where = "curve",
                                   const AnimationCurve& fallback = {});
    // Every key as [t, v, inTangent, outTangent].
    nlohmann::json ToJson() const;

    float Evaluate(float time) const;
    const std::vector<Key>& Keys() const { return keys_; }
    // Goes after any key at the same time.
    void AddKey(const Key& key);

private:
    std::vector<Key> keys_;
};

}  // namespace engine
