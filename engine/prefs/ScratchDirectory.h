#pragma once
// A fresh, empty folder of its own under the system's temporary folder, removed with everything in
// it when the object goes: where a replay keeps its save, so the player's stays untouched.
#include <string>
#include <string_view>

namespace engine {

class ScratchDirectory {
public:
    explicit ScratchDirectory(std::string_view prefix);
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    // Empty when no folder could be made (logged).
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

}  // namespace engine
