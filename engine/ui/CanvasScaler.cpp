/*
 * Turns a screen size into one scale by blending its width and height ratios as logarithms.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

namespace engine {

float CanvasScaler::ScaleFactor(const Vec2& screenSize) const {
    const Vec2 ratio = screenSize / referenceResolution;
    // Negated comparisons catch NaN too, which `<= 0` would let through to log2.
    if (!(ratio.x > 0.f) || !(ratio.y > 0.f) || !std::isfinite(ratio.x) || !std::isfinite(ratio.y))
        return 1.f;
    const float match = std::isfinite(matchWidthOrHeight) ? math::Clamp01(matchWidthOrHeight) : 0.f;
    const float logWidth = std::log2(ratio.x);
    const float logHeight = std::log2(ratio.y);
    // Ratios 2 and 8 at match 0.5: 1 + (3 - 1) * 0.5 = 2, so 4.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

}  // namespace engine
