#pragma once
// What a recording is tied to: the game's data files. A replay of a run made with other levels,
// templates or tunables would play a different game, so it is refused.
#include <filesystem>
#include <string>

namespace engine {

class ContentFingerprint {
public:
    // A stable hash of every regular file under `folder`: relative paths and bytes, in path order.
    // An unreadable folder gives the hash of nothing, logged.
    static std::string Of(const std::filesystem::path& folder);
    // The game's content folder.
    static std::string OfGameContent();
};

}  // namespace engine
