#pragma once
// Places styled text elements in a box: greedy word wrapping at spaces (a word wider than the box
// is split between characters), line breaks, per-line heights from the largest size on the line,
// horizontal and vertical alignment, inline sprites sized to the line and underlines.
#include <cstdint>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class SpriteSheet;
class TextMeasurer;

struct RichTextSettings {
    Rect box;          // the element's rectangle
    bool wrap = true;  // wrap at the box width
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.f;  // times the line height
    float sizeScale = 1.f;    // multiplies every element's size (auto-size)
    float baseSize = 36.f;    // height of lines with no element (empty text, blank lines)
};

struct RichTextItem {
    enum class Kind : uint8_t { Glyph, Sprite, Underline };
    Kind kind = Kind::Glyph;
    Rect rect;
    Vec2 uvMin{0.f};
    Vec2 uvMax{1.f};
    Color color = Color::White();
    int spriteIndex = -1;
};

struct RichTextLayoutResult {
    std::vector<RichTextItem> items;
    std::vector<float> lineWidths;
    Vec2 size{0.f};                   // widest line, total height
    bool splitWord = false;           // a word was wider than the box and had to be broken
    std::vector<int> missingSprites;  // sprite indices the sheet does not have
};

class RichTextLayout {
public:
    static void Layout(const std::vector<RichTextElement>& elements, const TextMeasurer& measurer,
                       const SpriteSheet* sprites, const RichTextSettings& settings,
                       RichTextLayoutResult& out);
};

}  // namespace engine
