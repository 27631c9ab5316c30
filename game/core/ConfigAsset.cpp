#include "game/core/ConfigAsset.h"

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"

std::string ConfigAsset::ResolvePath(std::string_view path) {
    const std::filesystem::path given{std::string(path)};
    if (given.is_absolute()) return given.string();
    return (std::filesystem::path(RUNNER_CONTENT_DIR) / given).string();
}

std::optional<nlohmann::json> ConfigAsset::ReadDocument(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        engine::LogError("Configuration asset '", file, "' cannot be opened; built-in defaults are used");
        return std::nullopt;
    }
    nlohmann::json document = nlohmann::json::parse(in, nullptr, false);
    if (document.is_discarded()) {
        engine::LogError("Configuration asset '", file, "' is not valid JSON; built-in defaults are used");
        return std::nullopt;
    }
    return document;
}
