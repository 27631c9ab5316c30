#pragma once
// The easing curves tweens use to shape their progress.
namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    OutBack,  // passes the end by an amount set by the overshoot, then settles
};

inline constexpr float DefaultOvershoot = 1.70158f;

// Maps progress t in [0, 1] to eased progress; 0 and 1 map exactly to themselves.
float EvaluateEase(Ease ease, float t, float overshoot = DefaultOvershoot);

}  // namespace engine
