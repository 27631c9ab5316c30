#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

namespace support {

// A fresh, empty directory of its own under the temporary folder, removed with its contents when
// the test is done with it.
class TempDir {
public:
    explicit TempDir(std::string_view prefix = "runner-test") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Empty when no directory could be made.
    const std::filesystem::path& Path() const { return path_; }
    std::string String() const { return path_.string(); }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }
    // Writes a file inside and returns its path.
    std::string Write(std::string_view name, std::string_view text) const {
        const std::filesystem::path file = path_ / name;
        std::ofstream(file, std::ios::binary) << text;
        return file.string();
    }

private:
    std::filesystem::path path_;
};

}  // namespace support
