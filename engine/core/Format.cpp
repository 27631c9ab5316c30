/*
 * Turns numbers into text and back, fills numbered placeholders and trims or shortens strings. The
 * parsers trim their input first and accept it only if all the rest is a number; FormatIndexed
 * relies on this to tell a placeholder from ordinary braces.
 */
#include "engine/core/Format.h"

#include <cmath>
#include <cstdlib>

namespace engine {

std::string ToString(double value, int maxDecimals) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, maxDecimals);
    // Very large values do not fit the buffer in fixed notation, so they fall back to the shortest
    // form, such as 1e+70.
    if (ec != std::errc()) {
        auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general);
        return std::string(buf, r.ptr);
    }
    std::string s(buf, end);
    // Zeros are cut only after a decimal point: 1.500000 becomes 1.5 and 2.000000 becomes 2, while
    // 100 printed with no decimals keeps its zeros.
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    // A tiny negative such as -0.0000001 rounds to -0.000000 and would otherwise show as -0.
    if (s == "-0") s = "0";
    return s;
}

std::string ToFixed(double value, int decimals) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    if (ec != std::errc()) return ToString(value);
    return std::string(buf, end);
}

std::string FormatIndexed(std::string_view pattern, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{') {
            const size_t close = pattern.find('}', i);
            long long index = -1;
            // A brace that does not enclose a valid argument index is copied as it stands.
            // Inserted text is not scanned again, so braces inside an argument stay literal.
            if (close != std::string_view::npos && ParseInt(pattern.substr(i + 1, close - i - 1), index) &&
                index >= 0 && static_cast<size_t>(index) < args.size()) {
                out += *(args.begin() + index);
                i = close;
                continue;
            }
        }
        out += pattern[i];
    }
    return out;
}

bool ParseInt(std::string_view text, long long& out) {
    text = Trim(text);
    // from_chars accepts a minus sign but not a plus, so the plus is removed here.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // Trailing characters fail the parse, yet out may already be written: "12x" returns false and
    // leaves 12 there.
    return ec == std::errc() && ptr == text.data() + text.size() && !text.empty();
}

bool ParseDouble(std::string_view text, double& out) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    // The words inf and nan also parse, so a caller that needs a finite number must check for it.
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size() && !text.empty();
}

// Returns a view into the caller's text, which must outlive it. Vertical tab and form feed are not
// trimmed, though IsWhiteSpace counts them.
std::string_view Trim(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string RemoveWhiteSpace(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (!IsWhiteSpace(c)) out += c;
    return out;
}

std::string Excerpt(std::string_view text, size_t maxChars) {
    if (text.size() <= maxChars) return std::string(text);
    // Not through the middle of a UTF-8 character.
    size_t cut = maxChars;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    // The limit counts bytes: if it falls on the second byte of a two-byte character, the cut
    // moves back one and drops that character whole.
    return Concat(text.substr(0, cut), "... (", text.size(), " bytes)");
}

}  // namespace engine
