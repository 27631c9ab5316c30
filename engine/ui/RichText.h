#pragma once
// Splits label text into styled elements. Tags: <sprite=N> (sprite N of the label's sheet),
// <u>..</u>, <color=#RRGGBB> or #RRGGBBAA ..</color>, <size=N>..</size> (N in canvas units, or N%
// of the current size), <br> and "\n" for line breaks. Closing tags pop the latest opening one of
// their kind. Anything else in angle brackets, including malformed values, stays literal text.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

struct RichTextStyle {
    Color color = Color::White();
    float size = 36.f;
    bool underline = false;
};

struct RichTextElement {
    enum class Kind : uint8_t { Glyph, Sprite, LineBreak };
    Kind kind = Kind::Glyph;
    uint32_t codepoint = 0;  // Glyph
    int spriteIndex = -1;    // Sprite
    RichTextStyle style;
};

class RichText {
public:
    // With `tags` false everything is literal except "\n".
    static void Parse(std::string_view text, const RichTextStyle& base, bool tags,
                      std::vector<RichTextElement>& out);
    // The visible characters: tags removed, sprites dropped, every line break as "\n".
    static std::string StripTags(std::string_view text);
};

}  // namespace engine
