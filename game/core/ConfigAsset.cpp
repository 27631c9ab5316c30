/*
 * Resolves asset paths against the content directory and reads them as JSON documents; callers
 * must handle an empty result, as Load does by keeping its defaults.
 */
#include "game/core/ConfigAsset.h"

#include <filesystem>

#include "engine/core/JsonFile.h"

std::string ConfigAsset::ResolvePath(std::string_view path) {
    const std::filesystem::path given{std::string(path)};
    if (given.is_absolute()) return given.string();
    return (std::filesystem::path(RUNNER_CONTENT_DIR) / given).string();
}

std::optional<nlohmann::json> ConfigAsset::ReadDocument(const std::string& file) {
    return engine::JsonFile::Load(file, "Configuration asset", "built-in defaults are used");
}
