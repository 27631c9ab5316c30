#pragma once
// Text metrics and glyph atlas of an engine Font, for UI text labels.
#include <memory>

#include "engine/render/Font.h"
#include "engine/ui/TextMeasurer.h"

namespace engine {

class FontMeasurer final : public TextMeasurer {
public:
    explicit FontMeasurer(std::shared_ptr<Font> font) : font_(std::move(font)) {}

    Glyph GetGlyph(uint32_t codepoint) const override;
    float Kerning(uint32_t left, uint32_t right) const override { return font_->Kerning(left, right); }
    float Ascent() const override { return font_->Ascent(); }
    float Descent() const override { return font_->Descent(); }
    float LineHeight() const override { return font_->LineHeight(); }
    // Builds the atlas on first use, so headless layout never pays for it.
    const Texture* Atlas() const override { return font_->Atlas().get(); }

    const Font& font() const { return *font_; }

private:
    std::shared_ptr<Font> font_;
};

}  // namespace engine
