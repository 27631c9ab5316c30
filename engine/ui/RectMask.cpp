/*
 * Cuts a quad to a rectangle in place, adjusting texture coordinates and vertical colour blend to
 * match what remains.
 */
#include "engine/ui/RectMask.h"

#include <algorithm>

namespace engine {

bool RectMask::Clip(UIQuad& quad, const Rect& clip) {
    const Rect& r = quad.rect;
    const float xMin = std::max(r.XMin(), clip.XMin()), xMax = std::min(r.XMax(), clip.XMax());
    const float yMin = std::max(r.YMin(), clip.YMin()), yMax = std::min(r.YMax(), clip.YMax());
    // Quads that merely touch the clip edge count as gone.
    if (xMin >= xMax || yMin >= yMax) return false;
    if (r.width <= 0.f || r.height <= 0.f) return true;
    const auto uvAt = [&](float x, float y) {
        const Vec2 t((x - r.XMin()) / r.width, (y - r.YMin()) / r.height);
        return quad.uvMin + (quad.uvMax - quad.uvMin) * t;
    };
    if (quad.secondaryColor) {
        // The blend runs bottom to top over the whole quad; the cut edges keep their point of it.
        const float bottom = (yMin - r.YMin()) / r.height, top = (yMax - r.YMin()) / r.height;
        // Copied first, since both fields are overwritten below. Keeping the upper half of a quad
        // makes the halfway colour its new bottom.
        const Color low = *quad.secondaryColor, high = quad.color;
        quad.secondaryColor = Color::Lerp(low, high, bottom);
        quad.color = Color::Lerp(low, high, top);
    }
    // Both corners must be computed before quad.rect changes, because r refers to it and uvAt
    // reads the old texture range.
    const Vec2 uvMin = uvAt(xMin, yMin), uvMax = uvAt(xMax, yMax);
    quad.rect = Rect::MinMax({xMin, yMin}, {xMax, yMax});
    quad.uvMin = uvMin;
    quad.uvMax = uvMax;
    return true;
}

}  // namespace engine
