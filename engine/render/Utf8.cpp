/*
 * Converts between UTF-8 bytes and code points. Decode calls Next until the offset reaches the
 * end; Next moves on by at least one byte before the end, so the loop finishes even on malformed
 * text.
 */
#include "engine/render/Utf8.h"

namespace engine {

uint32_t Utf8::Next(std::string_view text, size_t& offset) {
    if (offset >= text.size()) return 0;
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t b0 = byte(offset);
    if (b0 < 0x80) {
        ++offset;
        return b0;
    }
    int length = 0;
    uint32_t cp = 0, min = 0;
    // The lead byte gives the length and top bits; min is the smallest value that needs that
    // length. E2 82 AC starts with 2, becomes 0x82, then 0x20AC.
    if ((b0 & 0xE0) == 0xC0)
        length = 2, cp = b0 & 0x1F, min = 0x80;
    else if ((b0 & 0xF0) == 0xE0)
        length = 3, cp = b0 & 0x0F, min = 0x800;
    else if ((b0 & 0xF8) == 0xF0)
        length = 4, cp = b0 & 0x07, min = 0x10000;
    if (length == 0 || offset + size_t(length) > text.size()) {
        ++offset;
        return Replacement;
    }
    for (int i = 1; i < length; ++i) {
        const uint8_t b = byte(offset + size_t(i));
        if ((b & 0xC0) != 0x80) {
            // Skips the lead byte only, so the byte that broke the sequence is read afresh: C3 41
            // gives U+FFFD, then 'A'.
            ++offset;
            return Replacement;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are malformed too.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++offset;
        return Replacement;
    }
    offset += size_t(length);
    return cp;
}

std::vector<uint32_t> Utf8::Decode(std::string_view text) {
    std::vector<uint32_t> out;
    // Enough for the worst case, since a code point takes at least one byte.
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) out.push_back(Next(text, i));
    return out;
}

void Utf8::Append(std::string& out, uint32_t cp) {
    // Keeps the output well formed: values that UTF-8 cannot carry are written as U+FFFD.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = Replacement;
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

}  // namespace engine
