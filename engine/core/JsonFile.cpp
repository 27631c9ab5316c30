#include "engine/core/JsonFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Why `path` cannot be read, or "" when it can.
std::string Unreadable(const std::string& path, std::ifstream& file) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return "it is a folder";
    file.open(path, std::ios::binary);
    if (file) return {};
    const int error = errno;
    return error != 0 ? std::strerror(error) : "unreadable";
}

// The parser's message without its "[json.exception.parse_error.101] " prefix.
std::string_view Reason(const nlohmann::json::exception& e) {
    std::string_view what = e.what();
    if (what.starts_with('[')) {
        if (const size_t end = what.find("] "); end != std::string_view::npos) what.remove_prefix(end + 2);
    }
    return what;
}

}  // namespace

std::optional<nlohmann::json> JsonFile::Load(const std::string& path, std::string_view what,
                                             std::string_view fallback) {
    std::ifstream file;
    errno = 0;
    if (const std::string why = Unreadable(path, file); !why.empty()) {
        LogError(what, ": cannot open '", path, "' (", why, "); ", fallback);
        return std::nullopt;
    }
    std::stringstream stream;
    stream << file.rdbuf();
    const std::string text = stream.str();
    // The parser takes a NUL byte for the end of the input and would ignore whatever follows it.
    if (const size_t nul = text.find('\0'); nul != std::string::npos) {
        LogError(what, ": '", path, "' is not valid JSON (a NUL byte at offset ", nul, "); ", fallback);
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // Syntax errors, and numbers too large for a double ("1e999"), which the parser throws apart.
        LogError(what, ": '", path, "' is not valid JSON (", Reason(e), "); ", fallback);
        return std::nullopt;
    }
}

}  // namespace engine
