#pragma once
// Lays UTF-8 text out into positioned glyph quads: wrapping, alignment, line spacing, kerning.
// The layout box has its top-left corner at (0, 0), y up, so lines go down to negative y. Inline
// objects (UI sprites in text) are written as U+FFFC and take the advances given for them.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Font.h"

namespace engine {

enum class TextAlign : uint8_t { Left, Center, Right };

struct TextLayoutSettings {
    float pixelSize = 32.f;
    float maxWidth = 0.f;  // wrap at spaces beyond this width; 0 = no wrapping
    TextAlign align = TextAlign::Left;
    float lineSpacing = 1.f;            // times the font's line height
    std::vector<float> inlineAdvances;  // width of each U+FFFC in order (missing ones: one em)
};

struct GlyphQuad {
    Vec2 min{0.f};  // pixels in the layout box
    Vec2 max{0.f};
    Vec2 uvMin{0.f};
    Vec2 uvMax{0.f};
    uint32_t codepoint = 0;
    int line = 0;
    int inlineIndex = -1;  // for U+FFFC: which inline object; its min/max are the slot on the line
};

struct TextLayoutResult {
    std::vector<GlyphQuad> quads;  // visible glyphs and inline objects only
    std::vector<float> lineWidths;
    Vec2 size{0.f};  // width of the widest line (or maxWidth when wrapping), height of all lines
};

class TextLayout {
public:
    static constexpr uint32_t InlineObject = 0xFFFC;

    static void Layout(const Font& font, std::string_view text, const TextLayoutSettings& settings,
                       TextLayoutResult& out);
    static TextLayoutResult Layout(const Font& font, std::string_view text,
                                   const TextLayoutSettings& settings) {
        TextLayoutResult out;
        Layout(font, text, settings, out);
        return out;
    }
};

}  // namespace engine
