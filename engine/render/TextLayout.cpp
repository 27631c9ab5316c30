/*
 * Places the characters of a UTF-8 text as quads, wrapped, aligned and measured in pixels. Layout
 * turns each paragraph into items with advances and kerning, WrapParagraph breaks those into lines
 * with x positions, and a last pass adds alignment and baselines. That pass has to wait for all
 * the lines, because without a maximum width the widest one sets the alignment box. The origin is
 * the top-left of the box and y runs upwards, so baselines lie at negative y.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>

#include "engine/render/Utf8.h"

namespace engine {
namespace {

struct Item {
    const Font::Glyph* glyph = nullptr;  // nullptr for inline objects
    uint32_t codepoint = 0;
    float advance = 0.f;  // pixels
    float kern = 0.f;     // before this item, against the previous one on the line
    int inlineIndex = -1;
};

bool IsSpace(uint32_t cp) {
    return cp == ' ' || cp == '\t' || cp == 0xA0;
}

struct PlacedItem {
    Item item;
    float x;
};

struct Line {
    std::vector<PlacedItem> items;
    float width = 0.f;  // up to the end of the last visible item
};

// Greedy word wrap of one paragraph (no newlines inside).
void WrapParagraph(const std::vector<Item>& items, float maxWidth, std::vector<Line>& lines) {
    Line line;
    float x = 0.f;
    const auto newLine = [&] {
        lines.push_back(std::move(line));
        // Needed because moving the line out does not reset its width.
        line = Line{};
        x = 0.f;
    };
    size_t i = 0;
    while (i < items.size()) {
        size_t j = i;
        const bool space = IsSpace(items[i].codepoint);
        while (j < items.size() && IsSpace(items[j].codepoint) == space) ++j;
        if (space) {
            // Spaces advance x but not the line's width, so trailing ones neither count in
            // alignment nor cause a break themselves.
            for (size_t k = i; k < j; ++k) {
                x += (line.items.empty() ? 0.f : items[k].kern);
                line.items.push_back({items[k], x});
                x += items[k].advance;
            }
            i = j;
            continue;
        }
        float wordWidth = 0.f;
        for (size_t k = i; k < j; ++k) wordWidth += (k == i ? 0.f : items[k].kern) + items[k].advance;
        const bool hasWord = line.width > 0.f;
        // With a limit of 100, a word of 60, a space of 10 and a word of 40 would reach 110, so
        // the second word moves down. A line with no word yet is not broken here, which avoids
        // leaving an empty one.
        if (maxWidth > 0.f && hasWord && x + items[i].kern + wordWidth > maxWidth) {
            // Drop the spaces the break replaces.
            while (!line.items.empty() && IsSpace(line.items.back().item.codepoint)) line.items.pop_back();
            newLine();
        }
        // For a word of four characters, each 30 wide, and a limit of 100, three fit and the
        // fourth starts a new line. A line takes at least one character, even one wider than the
        // limit.
        for (size_t k = i; k < j; ++k) {
            const float kern = line.items.empty() ? 0.f : items[k].kern;
            // A word longer than the whole line breaks between characters.
            if (maxWidth > 0.f && line.width > 0.f && x + kern + items[k].advance > maxWidth &&
                wordWidth > maxWidth)
                newLine();
            // Worked out again because a break just above makes this the first item on its line,
            // which takes no kerning.
            x += line.items.empty() ? 0.f : items[k].kern;
            line.items.push_back({items[k], x});
            x += items[k].advance;
            line.width = x;
        }
        i = j;
    }
    // Runs for an empty paragraph too, so blank lines keep their height and empty text still makes
    // one line.
    lines.push_back(std::move(line));
}

}  // namespace

void TextLayout::Layout(const Font& font, std::string_view text, const TextLayoutSettings& settings,
                        TextLayoutResult& out) {
    out.quads.clear();
    out.lineWidths.clear();
    out.size = Vec2(0.f);
    const float px = std::max(settings.pixelSize, 0.f);

    std::vector<Line> lines;
    std::vector<Item> paragraph;
    int inlineCount = 0;
    uint32_t previous = 0;
    for (size_t offset = 0;;) {
        const bool end = offset >= text.size();
        const uint32_t cp = end ? 0 : Utf8::Next(text, offset);
        if (end || cp == '\n') {
            WrapParagraph(paragraph, settings.maxWidth, lines);
            paragraph.clear();
            previous = 0;
            if (end) break;
            continue;
        }
        // Skipped so that "\r\n" counts as a single line break.
        if (cp == '\r') continue;
        Item item;
        item.codepoint = cp;
        if (cp == InlineObject) {
            // Objects are numbered across the whole text, not per paragraph; one without a listed
            // advance is px wide.
            item.inlineIndex = inlineCount;
            item.advance = size_t(inlineCount) < settings.inlineAdvances.size()
                               ? std::max(settings.inlineAdvances[size_t(inlineCount)], 0.f)
                               : px;
            ++inlineCount;
            previous = 0;
        } else {
            const Font::Glyph& g = font.GetGlyph(cp);
            item.glyph = &g;
            item.advance = g.advance * px;
            item.kern = font.Kerning(previous, g.codepoint) * px;
            previous = g.codepoint;
        }
        paragraph.push_back(item);
    }

    float widest = 0.f;
    for (const Line& l : lines) widest = std::max(widest, l.width);
    // In a box of 200, a line of 120 shifts by 40 when centred and by 80 when right-aligned.
    const float boxWidth = settings.maxWidth > 0.f ? settings.maxWidth : widest;
    const float lineStep = font.LineHeight() * px * settings.lineSpacing;
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& l = lines[li];
        out.lineWidths.push_back(l.width);
        float shift = 0.f;
        if (settings.align == TextAlign::Center) shift = (boxWidth - l.width) * 0.5f;
        if (settings.align == TextAlign::Right) shift = boxWidth - l.width;
        // With an ascent of 0.8, 20 pixels and a step of 24, the first two baselines are -16 and
        // -40.
        const float baseline = -font.Ascent() * px - float(li) * lineStep;
        for (const PlacedItem& p : l.items) {
            GlyphQuad q;
            q.codepoint = p.item.codepoint;
            q.line = int(li);
            const float x = shift + p.x;
            if (p.item.inlineIndex >= 0) {
                q.inlineIndex = p.item.inlineIndex;
                q.min = Vec2(x, baseline + font.Descent() * px);
                q.max = Vec2(x + p.item.advance, baseline + font.Ascent() * px);
            } else {
                // Glyphs such as spaces that show nothing give no quad; their advance is already
                // in the x of later items.
                if (!p.item.glyph->visible) continue;
                q.min = Vec2(x, baseline) + p.item.glyph->quadMin * px;
                q.max = Vec2(x, baseline) + p.item.glyph->quadMax * px;
                q.uvMin = p.item.glyph->uvMin;
                q.uvMax = p.item.glyph->uvMax;
            }
            out.quads.push_back(q);
        }
    }
    // One line from ascent to descent, plus a step for each further line: with a descent of -0.2
    // in the example above, two lines give 20 + 24 = 44.
    const float height =
        lines.empty() ? 0.f : (font.Ascent() - font.Descent()) * px + float(lines.size() - 1) * lineStep;
    out.size = Vec2(boxWidth, height);
}

}  // namespace engine
