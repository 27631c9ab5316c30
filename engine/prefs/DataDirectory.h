#pragma once
// Where the game keeps what it writes: the preferences store, logs, analytics captures.
#include <string>
#include <string_view>

namespace engine {

// The preferences store's file name inside the data directory.
inline constexpr std::string_view PreferencesFileName = "prefs.db";

// $XDG_DATA_HOME/<app>, else $HOME/.local/share/<app>, with the app's name in lower case. A relative
// XDG_DATA_HOME is ignored, as the XDG rules ask.
std::string DefaultDataDirectory(std::string_view appName);

// Creates `path` and any missing parents; false (logged) when it is not a usable directory.
bool EnsureDirectory(const std::string& path);

}  // namespace engine
