/*
 * Turns a label's string into positioned quads. LayoutIn parses the text, picks a size and lays it
 * out, then keeps the result under a LayoutKey; Layout and Populate share that one cache, while
 * PreferredSize has its own. The fields are public and can change without notice, so a fresh key
 * is built and compared on each request.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/ui/FontMeasurer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteSheet.h"

namespace engine {
namespace {

// NaN, infinity, zero and negative values all give the fallback.
float PositiveOr(float v, float fallback) {
    return std::isfinite(v) && v > 0.f ? v : fallback;
}

}  // namespace

void Text::SetMeasurer(std::shared_ptr<const TextMeasurer> measurer) {
    // Read before the move below, which leaves the argument null.
    customMeasurer_ = measurer != nullptr;
    measurer_ = std::move(measurer);
    measurerFont_.clear();
}

const TextMeasurer& Text::Measurer() {
    if (customMeasurer_) return *measurer_;
    if (font.empty()) return *TextMeasurer::Default();
    // Loads again only when the font name differs from the one the measurer was built for.
    if (!measurer_ || measurerFont_ != font) {
        measurer_ = std::make_shared<FontMeasurer>(Font::Load(font));
        measurerFont_ = font;
    }
    return *measurer_;
}

const SpriteSheet* Text::GetSpriteSheet() const {
    return spriteSheet_ ? spriteSheet_.get() : SpriteSheet::Default().get();
}

float Text::BaseSize() const {
    // Must stay above zero, because LayoutIn divides by it to get sizeScale.
    return PositiveOr(fontSize, 1.f);
}

// The font name is not in the key; the address of its measurer stands for it. Measurer() may load
// a font here, so this method is not const.
Text::LayoutKey Text::MakeKey(const Rect& box) {
    return {text,      box,      fontSize, fontSizeMin, fontSizeMax, lineSpacing,     color,
            alignment, wrapping, autoSize, richText,    &Measurer(), GetSpriteSheet()};
}

void Text::ReportMissingSprites(const RichTextLayoutResult& result) {
    for (int index : result.missingSprites)
        LogError("Text '", gameObject().Path(), "': no sprite ", index,
                 " in its sprite sheet; shown as nothing");
}

const RichTextLayoutResult& Text::LayoutIn(const Rect& box) {
    LayoutKey key = MakeKey(box);
    if (hasLayout_ && key == layoutKey_) return layout_;
    const float base = BaseSize();
    RichText::Parse(text, {color, base, false}, richText, elements_);
    const TextMeasurer& measurer = Measurer();
    RichTextSettings settings{box, wrapping, alignment, lineSpacing, 1.f, base};
    float chosen = base;
    if (autoSize) {
        const float lo = PositiveOr(fontSizeMin, 1.f);
        // Limits in the wrong order collapse to the lower one: a minimum of 40 with a maximum of
        // 20 tries only 40.
        const float hi = std::max(lo, PositiveOr(fontSizeMax, lo));
        const auto fits = [&](float size) {
            // Parsed sizes stay relative to base, so a try only changes the scale: size 45 over a
            // base of 36 gives 1.25.
            settings.sizeScale = size / base;
            RichTextLayout::Layout(elements_, measurer, key.sheet, settings, layout_);
            const float slack = 1e-3f;
            return !layout_.splitWord && layout_.size.y <= box.height + slack &&
                   (wrapping || layout_.size.x <= box.width + slack);
        };
        if (fits(hi)) {
            chosen = hi;
        } else {
            // Halves the gap between a size taken as good and one known not to fit. From 18 to 72
            // the gap of 54 drops below 0.25 after 8 tries. The lower limit is never tested, so it
            // is used even if the text overflows there.
            float good = lo, bad = hi;
            // Quarter-unit precision is finer than anyone can see.
            while (bad - good > 0.25f) {
                const float mid = (good + bad) * 0.5f;
                (fits(mid) ? good : bad) = mid;
            }
            chosen = good;
        }
    }
    settings.sizeScale = chosen / base;
    // Laid out once more because the last try may have been a size that did not fit.
    RichTextLayout::Layout(elements_, measurer, key.sheet, settings, layout_);
    renderedSize_ = chosen;
    layoutKey_ = std::move(key);
    hasLayout_ = true;
    // Runs only after a new layout, so a cached one does not log again every frame.
    ReportMissingSprites(layout_);
    return layout_;
}

const RichTextLayoutResult& Text::Layout() {
    return LayoutIn(rectTransform().GetRect());
}

float Text::RenderedFontSize() {
    // renderedSize_ is set only by a layout, so bring that up to date first.
    Layout();
    return renderedSize_;
}

Vec2 Text::PreferredSize() {
    LayoutKey key = MakeKey(Rect{});
    // The result ignores auto-size, so switching it must not discard the cached extent.
    key.autoSize = false;
    if (!hasPreferred_ || !(key == preferredKey_)) {
        std::vector<RichTextElement> elements;
        const float base = BaseSize();
        RichText::Parse(text, {color, base, false}, richText, elements);
        RichTextLayout::Layout(elements, Measurer(), key.sheet,
                               {Rect{}, false, alignment, lineSpacing, 1.f, base}, preferred_);
        preferredKey_ = std::move(key);
        hasPreferred_ = true;
    }
    return preferred_.size;
}

void Text::Populate(const Rect& rect, std::vector<UIQuad>& out) {
    const RichTextLayoutResult& layout = LayoutIn(rect);
    if (layout.items.empty()) return;
    const Texture* atlas = Measurer().Atlas();
    const SpriteSheet* sheet = GetSpriteSheet();
    for (const RichTextItem& item : layout.items) {
        // Items that are neither glyphs nor sprites keep a null texture.
        const Texture* texture = nullptr;
        if (item.kind == RichTextItem::Kind::Glyph) {
            texture = atlas;
        } else if (item.kind == RichTextItem::Kind::Sprite) {
            const Sprite* sprite = sheet ? sheet->Find(item.spriteIndex) : nullptr;
            texture = sprite ? sprite->texture.get() : nullptr;
        }
        out.push_back({item.rect, item.uvMin, item.uvMax, item.color, texture});
    }
}

}  // namespace engine
