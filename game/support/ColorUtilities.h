#pragma once
#include "engine/core/Color.h"
#include "engine/core/Math.h"

// Random colours and HSV conversions; hue, saturation and value all run 0..1.
class ColorUtilities {
public:
    // Red, green, blue and alpha drawn in that order from the global random source.
    static engine::Color RandomColor();
    // (hue, saturation, value, the colour's alpha).
    static engine::Vec4 RGBToHSV(const engine::Color& color);
    // Hue wraps around; saturation and value are held to 0..1, so the colour never exceeds 1.
    static engine::Color HSVToRGB(const engine::Vec3& hsv, float alpha = 1.f);
    static engine::Color HSVToRGB(const engine::Vec4& hsv) { return HSVToRGB(engine::Vec3(hsv), hsv.w); }
};
