/*
 * Turns linear progress into eased progress with closed formulas, without state. Inputs at or
 * beyond either end return before the switch, so rounding in the sine and cosine can't leave a
 * finished tween slightly off its end value.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace engine {

float EvaluateEase(Ease ease, float t, float overshoot) {
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    constexpr float halfPi = std::numbers::pi_v<float> / 2.f;
    const float u = 1.f - t;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.f - std::cos(t * halfPi);
        case Ease::OutSine:
            return std::sin(t * halfPi);
        case Ease::InOutSine:
            return 0.5f * (1.f - std::cos(t * std::numbers::pi_v<float>));
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.f - u * u;
        case Ease::InOutQuad:
            // The halves meet at 0.5 and mirror each other: t = 0.25 gives 0.125 and t = 0.75
            // gives 0.875.
            return t < 0.5f ? 2.f * t * t : 1.f - 2.f * u * u;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.f - u * u * u;
        case Ease::InOutCubic:
            return t < 0.5f ? 4.f * t * t * t : 1.f - 4.f * u * u * u;
        // With the default overshoot, t = 0.5 gives about 1.088, already past the end. An
        // overshoot of 0 reduces this to OutCubic.
        case Ease::OutBack: {
            const float v = t - 1.f;
            return 1.f + (overshoot + 1.f) * v * v * v + overshoot * v * v;
        }
    }
    return t;
}

}  // namespace engine
