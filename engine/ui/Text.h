#pragma once
// A text label: alignment, wrapping, auto-size between two limits and rich-text tags (see RichText:
// <sprite=N>, <u>, <color=#RRGGBB>, <size=N>, <br>). Layout is cached and redone only when the text,
// the rectangle or a setting changes.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"
#include "engine/ui/RichTextLayout.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class SpriteSheet;
class TextMeasurer;

class Text : public Graphic {
public:
    std::string text;
    float fontSize = 36.f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrapping = true;
    // Picks the largest size in [fontSizeMin, fontSizeMax] at which the text fits its rectangle
    // without breaking a word.
    bool autoSize = false;
    float fontSizeMin = 18.f;
    float fontSizeMax = 72.f;
    bool richText = true;
    float lineSpacing = 1.f;
    // A TrueType file; empty for the engine's bold face.
    std::string font;

    template <class V>
    void Reflect(V& v) {
        Graphic::Reflect(v);
        v("text", text);
        v("fontSize", fontSize);
        v("alignment", alignment);
        v("wrapping", wrapping);
        v("autoSize", autoSize);
        v("fontSizeMin", fontSizeMin);
        v("fontSizeMax", fontSizeMax);
        v("richText", richText);
        v("lineSpacing", lineSpacing);
        v("font", font);
    }

    void SetText(std::string value) { text = std::move(value); }

    // The layout for the current rectangle.
    const RichTextLayoutResult& Layout();
    // The size in use after auto-size (fontSize without it).
    float RenderedFontSize();
    // Unwrapped extent at fontSize: the widest line and the height of all lines.
    Vec2 PreferredSize() override;
    float PreferredWidth() { return PreferredSize().x; }

    // Metrics to lay out with (tests use fixed-width ones); nullptr restores the font's.
    void SetMeasurer(std::shared_ptr<const TextMeasurer> measurer);
    const TextMeasurer& Measurer();
    void SetSpriteSheet(std::shared_ptr<const SpriteSheet> sheet) { spriteSheet_ = std::move(sheet); }
    const SpriteSheet* GetSpriteSheet() const;

    void Populate(const Rect& rect, std::vector<UIQuad>& out) override;

private:
    struct LayoutKey {
        std::string text;
        Rect box;
        float fontSize = 0.f, fontSizeMin = 0.f, fontSizeMax = 0.f, lineSpacing = 0.f;
        Color color;
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool wrapping = false, autoSize = false, richText = false;
        const TextMeasurer* measurer = nullptr;
        const SpriteSheet* sheet = nullptr;
        friend bool operator==(const LayoutKey&, const LayoutKey&) = default;
    };
    LayoutKey MakeKey(const Rect& box);
    const RichTextLayoutResult& LayoutIn(const Rect& box);
    float BaseSize() const;
    void ReportMissingSprites(const RichTextLayoutResult& result);

    std::shared_ptr<const TextMeasurer> measurer_;
    std::string measurerFont_;
    bool customMeasurer_ = false;
    std::shared_ptr<const SpriteSheet> spriteSheet_;
    std::vector<RichTextElement> elements_;
    RichTextLayoutResult layout_;
    LayoutKey layoutKey_;
    bool hasLayout_ = false;
    float renderedSize_ = 0.f;
    RichTextLayoutResult preferred_;
    LayoutKey preferredKey_;
    bool hasPreferred_ = false;
};

}  // namespace engine
