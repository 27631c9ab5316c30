/*
 * Walks the text once and emits a flat list of elements, each with its own full copy of the style
 * in force at that point. Opening tags push onto a style stack and closing tags pop it, so later
 * stages need no knowledge of nesting. A rejected tag leaves both the stack and the output as they
 * were, which lets the parser emit its '<' as an ordinary glyph and carry on from the next
 * character. Stripping tags runs the same parser, so both agree on what is a tag.
 */
#include "engine/ui/RichText.h"

#include <cctype>
#include <charconv>

#include "engine/core/Format.h"
#include "engine/render/Utf8.h"

namespace engine {
namespace {

bool EqualsNoCase(std::string_view a, std::string_view b) {
    // Equal lengths are what keep b[i] in range below. The casts there matter because std::tolower
    // is undefined for negative char values.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string_view Unquote(std::string_view v) {
    v = Trim(v);
    // The length check stops a lone quote from serving as both ends. Unmatched quotes stay in
    // place, and the value parsers then reject them.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return v;
}

bool ParseHexColor(std::string_view v, Color& out) {
    if (v.empty() || v.front() != '#') return false;
    v.remove_prefix(1);
    if (v.size() != 6 && v.size() != 8) return false;
    uint32_t value = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value, 16);
    // The whole string must be consumed: "#12345g" stops at the g and fails. Eight hex digits just
    // fill 32 bits, so no accepted length can overflow.
    if (ec != std::errc() || end != v.data() + v.size()) return false;
    if (v.size() == 6) {
        out = Color::FromRgb(value);
    } else {
        // The last two digits are alpha: #11223380 gives the colour 0x112233 and alpha 128 / 255,
        // about 0.5.
        out = Color::FromRgb(value >> 8, float(value & 0xff) / 255.f);
    }
    return true;
}

// Can write to `out` and still return false, as for "12px" or "-3", so callers use the number only
// on success.
bool ParseNonNegativeInt(std::string_view v, int& out) {
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    return ec == std::errc() && end == v.data() + v.size() && out >= 0;
}

// Sizes: "N" canvas units, "N%" of the current size; finite and positive.
bool ParseSize(std::string_view v, float current, float& out) {
    const bool percent = !v.empty() && v.back() == '%';
    if (percent) v.remove_suffix(1);
    double value = 0.0;
    // The negated comparison also rejects NaN. The upper limit applies to the number as written,
    // before a percentage is resolved: "150%" of 36 passes as 150 and gives 54.
    if (!ParseDouble(v, value) || !(value > 0.0) || value > 1e5) return false;
    out = percent ? current * float(value / 100.0) : float(value);
    return true;
}

// The formatting in force while parsing. Colours and sizes nest as stacks, with the base style
// showing through when one is empty. Underline has no value to restore, so a depth count is
// enough: two <u> need two </u>. An underlined base stays underlined whatever the tags do.
struct StyleStack {
    RichTextStyle base;
    std::vector<Color> colors;
    std::vector<float> sizes;
    int underline = 0;

    RichTextStyle Current() const {
        RichTextStyle s = base;
        if (!colors.empty()) s.color = colors.back();
        if (!sizes.empty()) s.size = sizes.back();
        s.underline = base.underline || underline > 0;
        return s;
    }
};

// Applies one tag's content (between the brackets); false when it is not a tag we know.
bool ApplyTag(std::string_view tag, StyleStack& stack, std::vector<RichTextElement>& out) {
    const size_t eq = tag.find('=');
    const std::string_view name = Trim(tag.substr(0, eq));
    const std::string_view value =
        eq == std::string_view::npos ? std::string_view{} : Unquote(tag.substr(eq + 1));
    const bool hasValue = eq != std::string_view::npos;
    if (!hasValue) {
        if (EqualsNoCase(name, "u")) return ++stack.underline, true;
        if (EqualsNoCase(name, "/u")) {
            // A closing tag with nothing to close is still consumed, so it does not show up as
            // text; the same goes for colour and size.
            if (stack.underline > 0) --stack.underline;
            return true;
        }
        if (EqualsNoCase(name, "/color")) {
            if (!stack.colors.empty()) stack.colors.pop_back();
            return true;
        }
        if (EqualsNoCase(name, "/size")) {
            if (!stack.sizes.empty()) stack.sizes.pop_back();
            return true;
        }
        if (EqualsNoCase(name, "br") || EqualsNoCase(name, "br/")) {
            out.push_back({RichTextElement::Kind::LineBreak, 0, -1, stack.Current()});
            return true;
        }
        return false;
    }
    if (EqualsNoCase(name, "color")) {
        Color c;
        if (!ParseHexColor(value, c)) return false;
        stack.colors.push_back(c);
        return true;
    }
    if (EqualsNoCase(name, "size")) {
        float size = 0.f;
        // Percentages compound through the current size: from a base of 36, <size=50%> gives 18
        // and a second one inside it gives 9.
        if (!ParseSize(value, stack.Current().size, size)) return false;
        stack.sizes.push_back(size);
        return true;
    }
    if (EqualsNoCase(name, "sprite")) {
        int index = 0;
        if (!ParseNonNegativeInt(value, index)) return false;
        out.push_back({RichTextElement::Kind::Sprite, 0, index, stack.Current()});
        return true;
    }
    return false;
}

}  // namespace

void RichText::Parse(std::string_view text, const RichTextStyle& base, bool tags,
                     std::vector<RichTextElement>& out) {
    out.clear();
    StyleStack stack{base, {}, {}, 0};
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '<' && tags) {
            const size_t close = text.find('>', i + 1);
            const size_t nextOpen = text.find('<', i + 1);
            // A '<' followed by another '<' before any '>' cannot be a tag. In "a < b <u>c" the
            // first bracket becomes literal text and <u> is still recognised.
            if (close != std::string_view::npos && (nextOpen == std::string_view::npos || close < nextOpen) &&
                ApplyTag(text.substr(i + 1, close - i - 1), stack, out)) {
                i = close + 1;
                continue;
            }
        }
        if (c == '\n') {
            out.push_back({RichTextElement::Kind::LineBreak, 0, -1, stack.Current()});
            ++i;
            continue;
        }
        // Dropping '\r' makes "\r\n" a single line break.
        if (c == '\r') {
            ++i;
            continue;
        }
        // This call has to advance i past the bytes it decodes; nothing else moves the loop on for
        // a glyph.
        const uint32_t cp = Utf8::Next(text, i);
        out.push_back({RichTextElement::Kind::Glyph, cp, -1, stack.Current()});
    }
}

std::string RichText::StripTags(std::string_view text) {
    std::vector<RichTextElement> elements;
    // A default style will do, because the style never decides whether a tag is accepted.
    Parse(text, RichTextStyle{}, true, elements);
    std::string out;
    for (const RichTextElement& e : elements) {
        if (e.kind == RichTextElement::Kind::Glyph) Utf8::Append(out, e.codepoint);
        if (e.kind == RichTextElement::Kind::LineBreak) out += '\n';
    }
    return out;
}

}  // namespace engine
