#pragma once
// Where the game keeps what it writes: the preferences store, logs, analytics captures.
#include <string>
#include <string_view>

namespace engine {

// The preferences store's file name inside the data directory.
inline constexpr std::string_view PreferencesFileName = "prefs.db";

// $XDG_DATA_HOME/runner, else $HOME/.local/share/runner. A relative XDG_DATA_HOME is ignored,
// as the XDG rules ask.
std::string DefaultDataDirectory();

// Creates `path` and any missing parents; false (logged) when it is not a usable directory.
bool EnsureDirectory(const std::string& path);

}  // namespace engine
