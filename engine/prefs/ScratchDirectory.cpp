/*
 * Makes a uniquely named folder with mkdtemp and deletes the whole tree on destruction; an empty
 * path marks failure and leaves nothing to delete.
 */
#include "engine/prefs/ScratchDirectory.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

ScratchDirectory::ScratchDirectory(std::string_view prefix) {
    std::error_code ec;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    // mkdtemp writes the chosen name over the six X in place, so the pattern must be a mutable
    // string.
    std::string pattern =
        ((ec ? std::filesystem::path("/tmp") : temp) / (std::string(prefix) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data())) {
        path_ = pattern;
    } else {
        LogError("Cannot make a temporary folder ", pattern, ": ", std::strerror(errno));
    }
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

}  // namespace engine
