#pragma once
// Glyph metrics for laying out text, at a font size of 1 (scale by the size drawn), y up from the
// baseline. The canvas draws with the engine's font; tests lay out with simple fixed-width metrics.
#include <cstdint>
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class TextMeasurer {
public:
    struct Glyph {
        float advance = 0.f;
        Vec2 quadMin{0.f};  // drawn quad relative to the pen on the baseline
        Vec2 quadMax{0.f};
        Vec2 uvMin{0.f};
        Vec2 uvMax{0.f};
        bool visible = false;  // false for spaces
    };

    virtual ~TextMeasurer() = default;
    virtual Glyph GetGlyph(uint32_t codepoint) const = 0;
    virtual float Kerning(uint32_t, uint32_t) const { return 0.f; }
    virtual float Ascent() const = 0;   // positive
    virtual float Descent() const = 0;  // negative
    virtual float LineHeight() const { return Ascent() - Descent(); }
    // The texture glyph uvs refer to; nullptr draws glyphs as plain boxes.
    virtual const Texture* Atlas() const { return nullptr; }

    // The engine's bold face.
    static const std::shared_ptr<const TextMeasurer>& Default();
};

}  // namespace engine
