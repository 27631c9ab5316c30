/*
 * Turns each of a graphic's quads into a flat-coloured shadow and appends the original after them,
 * so the graphic is drawn over its shadow.
 */
#include "game/ui/ShadowDoubleColor.h"

#include <algorithm>
#include <cmath>

engine::Color ShadowDoubleColor::QuantizedColor() const {
    const auto channel = [](float value) {
        const float clamped = std::isfinite(value) ? std::clamp(value, 0.f, 1.f) : 0.f;
        // An input of 0.5 gives 127.5, rounds to 128 and comes back as about 0.502.
        return std::nearbyint(clamped * 255.f) / 255.f;  // the default rounding: halves to even
    };
    return {channel(effectColor.r), channel(effectColor.g), channel(effectColor.b), channel(effectColor.a)};
}

void ShadowDoubleColor::ModifyQuads(std::vector<engine::UIQuad>& quads, size_t first) const {
    if (first >= quads.size()) return;
    const size_t count = quads.size() - first;
    const engine::Color shadowColor = QuantizedColor();
    quads.reserve(quads.size() + count);
    for (size_t i = 0; i < count; ++i) {
        // The graphic itself goes on top; its slot becomes the shadow underneath.
        quads.push_back(quads[first + i]);
        // Bound after the push_back, whose copy keeps the graphic's own alpha for the
        // multiplication below.
        engine::UIQuad& shadow = quads[first + i];
        shadow.rect.x += effectDistance.x;
        shadow.rect.y += effectDistance.y;
        shadow.color = shadowColor;
        if (useGraphicAlpha) shadow.color.a *= quads.back().color.a;
        shadow.secondaryColor = shadowColor;
    }
}
