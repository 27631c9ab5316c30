#pragma once
// Opening a web page in the system browser (the privacy policy). Only absolute https addresses
// with a plain host name go out, and only through SDL_OpenURL, never a shell.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Pure check: "https://" (any case), a host of letters, digits, '-' and '.', an optional port,
// then only characters a URL may hold (no spaces, controls, quotes or backslashes; '%' followed by
// two hex digits). No user name part: "https://good.example@evil.example" is refused.
bool IsSafeUrl(std::string_view url);

// Opens `url` when IsSafeUrl allows it; otherwise logs an error and returns false.
bool OpenUrl(std::string_view url);

// Replaces what OpenUrl calls to open a checked address (tests, headless runs); null restores
// SDL_OpenURL. Returns the previous opener.
using UrlOpener = std::function<bool(const std::string& url)>;
UrlOpener SetUrlOpener(UrlOpener opener);

}  // namespace engine
