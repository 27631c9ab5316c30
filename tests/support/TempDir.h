#pragma once
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace support {

// A fresh directory under the temporary folder, removed with everything in it when the test ends.
class TempDir {
public:
    explicit TempDir(const std::string& prefix = "runner-test") {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace support
