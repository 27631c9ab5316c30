/*
 * Picks a per-user folder from the environment, then the user database, then the working
 * directory. DefaultDataDirectory only builds the path; EnsureDirectory makes the folder exist.
 */
#include "engine/prefs/DataDirectory.h"

#include <pwd.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    // A std::string must not be built from null, so an unset variable reads the same as an empty
    // one.
    return value ? value : "";
}

std::string HomeDirectory() {
    std::string home = Environment("HOME");
    if (!home.empty()) return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry gives result 0 with found still null. pw_dir points into buffer, so
    // it is copied out on return.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir) {
        return found->pw_dir;
    }
    return {};
}

}  // namespace

std::string DefaultDataDirectory(std::string_view appName) {
    namespace fs = std::filesystem;
    std::string folder(appName);
    // tolower is undefined for negative values, which a plain char can hold.
    for (char& c : folder) c = char(std::tolower(static_cast<unsigned char>(c)));
    const std::string xdg = Environment("XDG_DATA_HOME");
    if (!xdg.empty() && fs::path(xdg).is_absolute()) return (fs::path(xdg) / folder).string();
    const std::string home = HomeDirectory();
    if (!home.empty()) return (fs::path(home) / ".local" / "share" / folder).string();
    LogWarning("data directory: no home directory known; using ./", folder);
    return folder;
}

bool EnsureDirectory(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(path, ec);
    std::error_code statusError;
    // What is on disk decides, so a folder that already existed counts as success.
    if (fs::is_directory(path, statusError)) return true;
    LogError("data directory: cannot create ", path, ": ", ec ? ec.message() : "a file is in the way");
    return false;
}

}  // namespace engine
