/*
 * Reduces a folder tree to one short text that can be compared for equality: the walk collects
 * relative paths, then each path and its file's bytes go into one running hash.
 */
#include "engine/app/ContentFingerprint.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/StableHash.h"

namespace engine {

std::string ContentFingerprint::Of(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(fs::relative(it->path(), folder, ec));
    if (ec) LogError("Content fingerprint: cannot read ", folder.string(), ": ", ec.message());
    // The walk's order is unspecified; unsorted, the same files could hash differently on two
    // machines.
    std::sort(files.begin(), files.end());

    StableHash hash;
    // generic_string() writes folders with '/' on each platform, so the hash does not depend on
    // the system's separator.
    for (const fs::path& file : files) {
        // The separator keeps "ab"+"c" apart from "a"+"bc".
        hash.Add(file.generic_string());
        hash.Add(std::string_view("\0", 1));
        std::ifstream in(folder / file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        hash.Add(bytes);
        hash.Add(std::string_view("\0", 1));
    }
    return hash.Hex();
}

std::string ContentFingerprint::OfGameContent() {
    return Of(RUNNER_CONTENT_DIR);
}

}  // namespace engine
