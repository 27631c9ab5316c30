/*
 * Converts colours between RGB and HSV and draws random ones, keeping no state of its own. Apart
 * from rounding, the conversions undo each other for colours within 0..1: (1, 0, 0.5) gives hue
 * 0.917, saturation 1 and value 1, and those give (1, 0, 0.5) back. Alpha passes through both
 * unchanged.
 */
#include "game/support/ColorUtilities.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"

engine::Color ColorUtilities::RandomColor() {
    engine::Random& random = engine::Random::Global();
    const float r = random.Value();
    const float g = random.Value();
    const float b = random.Value();
    const float a = random.Value();
    return {r, g, b, a};
}

engine::Vec4 ColorUtilities::RGBToHSV(const engine::Color& color) {
    const float max = std::max({color.r, color.g, color.b});
    const float min = std::min({color.r, color.g, color.b});
    const float delta = max - min;
    float hue = 0.f;
    if (delta > 0.f) {
        // Hue is counted in sixths of the circle from the strongest channel: red at 0, green at 2,
        // blue at 4. A grey has delta 0, so it skips the division and keeps hue 0.
        if (max == color.r)
            hue = (color.g - color.b) / delta;
        else if (max == color.g)
            hue = 2.f + (color.b - color.r) / delta;
        else
            hue = 4.f + (color.r - color.g) / delta;
        hue /= 6.f;
        if (hue < 0.f) hue += 1.f;
    }
    const float saturation = max > 0.f ? delta / max : 0.f;
    return {hue, saturation, max, color.a};
}

engine::Color ColorUtilities::HSVToRGB(const engine::Vec3& hsv, float alpha) {
    const float hue = hsv.x - std::floor(hsv.x);
    const float saturation = engine::math::Clamp01(hsv.y);
    const float value = engine::math::Clamp01(hsv.z);
    const float sector = hue * 6.f;
    // A tiny negative hue can wrap to exactly 1, making sector 6; the cap keeps it in the last
    // sector with f = 1, which is red again.
    const int index = std::min(static_cast<int>(sector), 5);
    const float f = sector - static_cast<float>(index);
    const float p = value * (1.f - saturation);
    const float q = value * (1.f - saturation * f);
    const float t = value * (1.f - saturation * (1.f - f));
    switch (index) {
        case 0:
            return {value, t, p, alpha};
        case 1:
            return {q, value, p, alpha};
        case 2:
            return {p, value, t, alpha};
        case 3:
            return {p, q, value, alpha};
        case 4:
            return {t, p, value, alpha};
        default:
            return {value, p, q, alpha};
    }
}
