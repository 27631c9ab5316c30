/*
 * Lays out text in stages: it measures each element's advance, breaks the elements into lines,
 * sums the line heights, then walks the lines from the top down and emits rectangles. The advances
 * array runs parallel to the elements and is used for both breaking and drawing, so what was
 * measured is what gets placed. Positions within a line start at 0 until the last stage adds the
 * alignment offset. The y axis points up, so each new line lowers `top`.
 */
#include "engine/ui/RichTextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/SpriteSheet.h"
#include "engine/ui/TextMeasurer.h"

namespace engine {
namespace {

using Kind = RichTextElement::Kind;

// Sprites are not spaces, so a sprite touching letters wraps together with them as one word.
bool IsSpace(const RichTextElement& e) {
    return e.kind == Kind::Glyph && (e.codepoint == ' ' || e.codepoint == '\t');
}

// An element's index and the pen position before its advance, measured from the start of its line.
struct Placed {
    size_t element;
    float x;
};

// Trailing spaces are in `placed` but not in `width`, so they do not shift centred or
// right-aligned text. `emptySize` gives the height when `maxSize` is 0.
struct Line {
    std::vector<Placed> placed;
    float width = 0.f;    // up to the end of the last non-space element
    float maxSize = 0.f;  // largest element size, 0 when the line has none
    float emptySize = 0.f;
};

// Greedy line breaking over precomputed advances.
class LineBreaker {
public:
    // Keeps references, so both vectors must outlive the breaker and have the same length. A width
    // of 0 turns wrapping off.
    LineBreaker(const std::vector<RichTextElement>& elements, const std::vector<float>& advances, float scale,
                float width)
        : elements_(elements), advances_(advances), scale_(scale), width_(width) {}

    // Meant to be called once per breaker: the pen and the flags start from their initial values
    // and are not reset here.
    std::vector<Line> Run(float baseSize, bool& splitWord) {
        lines_.assign(1, Line{});
        size_t i = 0;
        const size_t n = elements_.size();
        while (i < n) {
            const RichTextElement& e = elements_[i];
            if (e.kind == Kind::LineBreak) {
                Finish(e.style.size * scale_, false);
                ++i;
                continue;
            }
            if (IsSpace(e)) {
                // Spaces that would open a wrapped line are dropped, while those on the first line
                // or after an explicit break are kept as indentation.
                if (!(wrapped_ && lines_.back().placed.empty())) Place(i, false);
                ++i;
                continue;
            }
            size_t end = i;
            float wordWidth = 0.f;
            while (end < n && elements_[end].kind != Kind::LineBreak && !IsSpace(elements_[end]))
                wordWidth += advances_[end++];
            // The word is measured whole before any of it is placed. With width 100 and the pen at
            // 70, a word of 30 stays and one of 40 moves down. The small tolerance stops rounding
            // from wrapping text in a box of exactly its own width. Indentation alone is not
            // content, so it never causes a wrap.
            if (width_ > 0.f && HasContent() && pen_ + wordWidth > width_ * (1.f + 1e-5f)) Finish(0.f, true);
            if (width_ > 0.f && wordWidth > width_ * (1.f + 1e-5f)) {
                // Too wide for any line: break between characters, at least one per line.
                splitWord = true;
                for (size_t k = i; k < end; ++k) {
                    // With width 100 and advances of 40, two characters fit and the third,
                    // reaching 120, starts a new line. A character wider than the box is still
                    // placed, because an empty line is not finished.
                    if (HasContent() && pen_ + advances_[k] > width_ * (1.f + 1e-5f)) Finish(0.f, true);
                    Place(k, true);
                }
            } else {
                for (size_t k = i; k < end; ++k) Place(k, true);
            }
            i = end;
        }
        // The last line has no break to take a height from, so empty text or text ending in a
        // break uses the base size.
        if (lines_.back().maxSize <= 0.f && lines_.back().emptySize <= 0.f)
            lines_.back().emptySize = baseSize;
        return std::move(lines_);
    }

private:
    // The flag covers content with no advance, such as a missing sprite, which leaves `width` at
    // 0.
    bool HasContent() const { return lines_.back().width > 0.f || hasVisible_; }

    // Spaces move the pen and count towards the line's size, but only content extends `width`.
    // Advances 10, 5 (space), 10, 5 (space) leave the pen at 30 and the width at 25.
    void Place(size_t i, bool content) {
        Line& line = lines_.back();
        line.placed.push_back({i, pen_});
        pen_ += advances_[i];
        line.maxSize = std::max(line.maxSize, elements_[i].style.size * scale_);
        if (content) {
            line.width = pen_;
            hasVisible_ = true;
        }
    }

    // Closes the line and opens the next at once, so lines_.back() is valid throughout.
    // `breakSize` is used only if nothing on the line has a size.
    void Finish(float breakSize, bool wrapped) {
        Line& line = lines_.back();
        if (line.maxSize <= 0.f) line.emptySize = breakSize;
        lines_.emplace_back();
        pen_ = 0.f;
        hasVisible_ = false;
        wrapped_ = wrapped;
    }

    const std::vector<RichTextElement>& elements_;
    const std::vector<float>& advances_;
    float scale_;
    float width_;
    std::vector<Line> lines_;
    float pen_ = 0.f;
    bool hasVisible_ = false;
    bool wrapped_ = false;
};

}  // namespace

void RichTextLayout::Layout(const std::vector<RichTextElement>& elements, const TextMeasurer& measurer,
                            const SpriteSheet* sprites, const RichTextSettings& settings,
                            RichTextLayoutResult& out) {
    out.items.clear();
    out.lineWidths.clear();
    out.missingSprites.clear();
    out.size = Vec2(0.f);
    out.splitWord = false;
    const float scale =
        std::isfinite(settings.sizeScale) && settings.sizeScale > 0.f ? settings.sizeScale : 1.f;
    const float ascent = measurer.Ascent();
    const float descent = measurer.Descent();
    // Descent is a signed offset from the baseline: ascent 0.8 and descent -0.2 give a height of
    // 1.
    const float emHeight = ascent - descent;

    // Advances, kerning folded into the glyph that follows.
    std::vector<float> advances(elements.size(), 0.f);
    std::vector<const Sprite*> spriteOf(elements.size(), nullptr);
    for (size_t i = 0; i < elements.size(); ++i) {
        const RichTextElement& e = elements[i];
        const float s = e.style.size * scale;
        if (e.kind == Kind::Glyph) {
            advances[i] = measurer.GetGlyph(e.codepoint).advance * s;
            // Kerning applies only between neighbouring glyphs of the same size; a sprite, a break
            // or a size change in between cancels it.
            if (i > 0 && elements[i - 1].kind == Kind::Glyph && elements[i - 1].style.size == e.style.size)
                advances[i] += measurer.Kerning(elements[i - 1].codepoint, e.codepoint) * s;
        } else if (e.kind == Kind::Sprite) {
            const Sprite* sprite = sprites ? sprites->Find(e.spriteIndex) : nullptr;
            spriteOf[i] = sprite;
            if (!sprite) {
                // The advance stays 0, so a missing sprite takes no room. An index used twice is
                // listed twice.
                out.missingSprites.push_back(e.spriteIndex);
                continue;
            }
            const Vec2 px = sprite->PixelSize();
            // A 64 by 32 sprite is twice as wide as the text height; one with no pixel height is
            // treated as square.
            const float aspect = px.y > 0.f ? px.x / px.y : 1.f;
            advances[i] = emHeight * s * aspect;
        }
    }

    const bool wrap = settings.wrap && settings.box.width > 0.f;
    LineBreaker breaker(elements, advances, scale, wrap ? settings.box.width : 0.f);
    const std::vector<Line> lines = breaker.Run(settings.baseSize * scale, out.splitWord);

    const float spacing = std::isfinite(settings.lineSpacing) ? settings.lineSpacing : 1.f;
    std::vector<float> lineSizes(lines.size());
    float total = 0.f;
    for (size_t k = 0; k < lines.size(); ++k) {
        lineSizes[k] = lines[k].maxSize > 0.f ? lines[k].maxSize : lines[k].emptySize;
        const float h = lineSizes[k] * measurer.LineHeight();
        // Spacing stretches the step between lines, not the last line. Two lines of height 24 with
        // spacing 1.5 total 36 + 24 = 60.
        total += k + 1 < lines.size() ? h * spacing : h;
        out.lineWidths.push_back(lines[k].width);
        out.size.x = std::max(out.size.x, lines[k].width);
    }
    out.size.y = total;

    const Rect& box = settings.box;
    const Vec2 anchor = AnchorFraction(settings.alignment);
    // An anchor.y of 1 puts the text at the top and 0 at the bottom. With box height 100 and total
    // 60, 0.5 starts 20 below the top edge. Text taller than the box makes the difference negative
    // and rises above that edge unless anchored to the top.
    float top = box.YMax() - (box.height - total) * (1.f - anchor.y);
    for (size_t k = 0; k < lines.size(); ++k) {
        const Line& line = lines[k];
        const float baseline = top - lineSizes[k] * ascent;
        const float x0 = box.x + (box.width - line.width) * anchor.x;
        // An underline runs over consecutive underlined elements of one colour.
        int underlineStart = -1;
        float underlineEnd = 0.f;
        // Ends the open run, if there is one, and emits its rectangle. The first element's size
        // sets the offset and thickness for the whole run: at size 36 it is 2.16 thick and starts
        // 4.32 below the baseline. Runs with no width, such as trailing spaces alone, emit
        // nothing.
        auto flushUnderline = [&] {
            if (underlineStart < 0) return;
            const RichTextElement& first = elements[line.placed[size_t(underlineStart)].element];
            const float s = first.style.size * scale;
            const float thickness = std::max(0.06f * s, 1.f);
            const float xs = x0 + line.placed[size_t(underlineStart)].x;
            const float y = baseline - 0.12f * s;
            if (underlineEnd > line.placed[size_t(underlineStart)].x)
                out.items.push_back({RichTextItem::Kind::Underline,
                                     Rect(xs, y - thickness, x0 + underlineEnd - xs, thickness), Vec2(0.f),
                                     Vec2(1.f), first.style.color, -1});
            underlineStart = -1;
        };
        for (size_t p = 0; p < line.placed.size(); ++p) {
            const Placed& placed = line.placed[p];
            const RichTextElement& e = elements[placed.element];
            const float s = e.style.size * scale;
            const float penX = x0 + placed.x;
            if (e.kind == Kind::Glyph) {
                const TextMeasurer::Glyph g = measurer.GetGlyph(e.codepoint);
                // Recovers the kerning folded into the advance. It belongs before the glyph, so
                // the quad shifts by it.
                const float kern = advances[placed.element] - g.advance * s;
                if (g.visible) {
                    const Vec2 pen{penX + kern, baseline};
                    out.items.push_back({RichTextItem::Kind::Glyph,
                                         Rect::MinMax(pen + g.quadMin * s, pen + g.quadMax * s), g.uvMin,
                                         g.uvMax, e.style.color, -1});
                }
            } else if (const Sprite* sprite = spriteOf[placed.element]) {
                // The sprite spans descent to ascent, like the text around it. It takes only the
                // alpha of the text colour, so colour tags do not tint it.
                out.items.push_back(
                    {RichTextItem::Kind::Sprite,
                     Rect(penX, baseline + descent * s, advances[placed.element], emHeight * s),
                     sprite->uvMin, sprite->uvMax, Color::White().WithAlpha(e.style.color.a), e.spriteIndex});
            }
            const bool continues =
                underlineStart >= 0 &&
                elements[line.placed[size_t(underlineStart)].element].style.color == e.style.color;
            // The old run must close before the block below opens a new one, or a change of colour
            // would extend the old run.
            if (!e.style.underline || (underlineStart >= 0 && !continues)) flushUnderline();
            if (e.style.underline) {
                if (underlineStart < 0) {
                    underlineStart = int(p);
                    underlineEnd = placed.x;
                }
                // Clipping to the line width keeps trailing spaces from being underlined; the
                // maximum below stops the end from moving backwards when that clip applies.
                const float end = std::min(placed.x + advances[placed.element], line.width);
                underlineEnd = std::max(underlineEnd, end);
            }
        }
        // Run positions are relative to this line, so an underline cannot carry over to the next
        // and is closed here.
        flushUnderline();
        // Must match the steps summed into `total`, or vertical alignment would drift from the
        // drawn lines.
        if (k + 1 < lines.size()) top -= lineSizes[k] * measurer.LineHeight() * spacing;
    }
}

}  // namespace engine
