/*
 * Adapts an engine font to the text measuring interface, and supplies one bold measurer shared by
 * the whole process, built on first request.
 */
#include "engine/ui/FontMeasurer.h"

namespace engine {

TextMeasurer::Glyph FontMeasurer::GetGlyph(uint32_t codepoint) const {
    const Font::Glyph& g = font_->GetGlyph(codepoint);
    return {g.advance, g.quadMin, g.quadMax, g.uvMin, g.uvMax, g.visible};
}

const std::shared_ptr<const TextMeasurer>& TextMeasurer::Default() {
    static const std::shared_ptr<const TextMeasurer> measurer = std::make_shared<FontMeasurer>(Font::Bold());
    return measurer;
}

}  // namespace engine
