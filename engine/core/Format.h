#pragma once
// Locale-independent number and string formatting (std::to_chars underneath).
#include <charconv>
#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

std::string ToString(double value, int maxDecimals = 6);
inline std::string ToString(float value, int maxDecimals = 6) {
    return ToString(static_cast<double>(value), maxDecimals);
}
// Fixed number of decimals, as "1.50".
std::string ToFixed(double value, int decimals);

template <std::integral T>
std::string ToString(T value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value ? "true" : "false";
    } else {
        char buf[32];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
        return std::string(buf, end);
    }
}

namespace detail {
inline void AppendPiece(std::string& out, std::string_view s) {
    out += s;
}
inline void AppendPiece(std::string& out, const char* s) {
    out += s;
}
inline void AppendPiece(std::string& out, const std::string& s) {
    out += s;
}
inline void AppendPiece(std::string& out, char c) {
    out += c;
}
template <class T>
requires(std::is_arithmetic_v<T> && !std::is_same_v<T, char>) void AppendPiece(std::string& out, T v) {
    out += ToString(v);
}
template <class T>
requires std::is_enum_v<T>
void AppendPiece(std::string& out, T v) {
    out += ToString(static_cast<long long>(v));
}
}  // namespace detail

// Concat("level ", 3, " took ", 1.5f, "s") -> "level 3 took 1.5s".
template <class... Args>
std::string Concat(const Args&... args) {
    std::string out;
    (detail::AppendPiece(out, args), ...);
    return out;
}

// "{0} of {1}" style substitution of pre-formatted arguments.
std::string FormatIndexed(std::string_view pattern, std::initializer_list<std::string_view> args);

bool ParseInt(std::string_view text, long long& out);
bool ParseDouble(std::string_view text, double& out);
std::string_view Trim(std::string_view text);
// Space, tab, newline, vertical tab, form feed, carriage return.
bool IsWhiteSpace(char c);
// The text without any white-space character, wherever it stands.
std::string RemoveWhiteSpace(std::string_view text);
// What a log line quotes of an outside value: the text itself when short, otherwise its first
// `maxChars` characters and "... (N bytes)", so that a huge value cannot flood the log.
std::string Excerpt(std::string_view text, size_t maxChars = 64);

}  // namespace engine
