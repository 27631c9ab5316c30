/*
 * Checks a web address piece by piece and, if it passes, hands it to an installed opener or to
 * SDL. IsSafeUrl splits the text into scheme, host, optional port and the remainder, and one
 * helper judges each of the last three. OpenUrl runs that check before either way of opening, so a
 * replaced opener receives only addresses that passed. The opener is process-wide state, changed
 * through SetUrlOpener.
 */
#include "engine/platform/OpenUrl.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr size_t MaxUrlLength = 2048;

UrlOpener& Opener() {
    static UrlOpener opener;
    return opener;
}

// Plain range tests keep this to ASCII whatever the locale, and bytes above 127 simply fail.
bool IsAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Letters, digits and '-' in dot-separated labels of 1 to 63 characters, none starting or ending with '-'.
bool IsHostName(std::string_view host) {
    if (host.empty() || host.size() > 253) return false;
    size_t labelStart = 0;
    // The loop runs one step past the end so the last label is checked like the others. "a..b" and
    // "example.com." are both refused, since each yields an empty label.
    for (size_t i = 0; i <= host.size(); ++i) {
        if (i == host.size() || host[i] == '.') {
            const std::string_view label = host.substr(labelStart, i - labelStart);
            if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-')
                return false;
            labelStart = i + 1;
        } else if (!IsAlnum(host[i]) && host[i] != '-') {
            return false;
        }
    }
    return true;
}

bool IsPort(std::string_view port) {
    // Five digits at most keep the sum within 99999, so it cannot overflow before the range test.
    // "0" and "65536" are refused; "00080" passes as 80.
    if (port.empty() || port.size() > 5) return false;
    unsigned value = 0;
    for (char c : port) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return value >= 1 && value <= 65535;
}

// Path, query and fragment: unreserved and reserved characters of RFC 3986 and percent escapes.
bool IsUrlTail(std::string_view tail) {
    constexpr std::string_view allowed = "-._~:/?#[]@!$&'()*+,;=";
    for (size_t i = 0; i < tail.size(); ++i) {
        const char c = tail[i];
        if (c == '%') {
            // Both hex digits must lie inside the text: "%41" passes, "%4" does not. The index
            // then skips them, and the loop's own step moves past the last one.
            if (i + 2 >= tail.size() || !IsHex(tail[i + 1]) || !IsHex(tail[i + 2])) return false;
            i += 2;
        } else if (!IsAlnum(c) && allowed.find(c) == std::string_view::npos) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool IsSafeUrl(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    // Requires at least one character after the scheme, which also keeps the indexing below in
    // bounds.
    if (url.size() <= scheme.size() || url.size() > MaxUrlLength) return false;
    for (size_t i = 0; i < scheme.size(); ++i) {
        const char c = url[i];
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != scheme[i]) return false;
    }
    const std::string_view rest = url.substr(scheme.size());
    const size_t authorityEnd = rest.find_first_of("/?#");
    const std::string_view authority = rest.substr(0, authorityEnd);
    const std::string_view tail =
        authorityEnd == std::string_view::npos ? std::string_view{} : rest.substr(authorityEnd);
    const size_t colon = authority.find(':');
    const std::string_view host = authority.substr(0, colon);
    if (!IsHostName(host)) return false;
    // A colon promises a port, so "a.example:" is refused for its empty one.
    if (colon != std::string_view::npos && !IsPort(authority.substr(colon + 1))) return false;
    return IsUrlTail(tail);
}

bool OpenUrl(std::string_view url) {
    if (!IsSafeUrl(url)) {
        // Quote only printable ASCII of the refused text, so the log line itself stays clean.
        std::string shown;
        for (char c : url.substr(0, 200)) shown += (c >= 0x20 && c < 0x7f) ? c : '?';
        LogError("Open URL: refused \"", shown, "\": only absolute https addresses with a host are opened");
        return false;
    }
    const std::string text(url);
    // An installed opener replaces SDL entirely, and its result is returned as it is, without a
    // log line here.
    if (Opener()) return Opener()(text);
    if (SDL_OpenURL(text.c_str()) != 0) {
        LogError("Open URL: the system could not open \"", text, "\": ", SDL_GetError());
        return false;
    }
    LogInfo("Open URL: opened \"", text, "\"");
    return true;
}

UrlOpener SetUrlOpener(UrlOpener opener) {
    // The old opener is moved out before the slot is overwritten, so a test can keep it and put it
    // back afterwards.
    UrlOpener previous = std::move(Opener());
    Opener() = std::move(opener);
    return previous;
}

}  // namespace engine
