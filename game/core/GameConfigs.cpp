#include "game/core/GameConfigs.h"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/JsonFields.h"
#include "engine/core/Log.h"
#include "engine/platform/PlatformServices.h"
#include "game/core/RemoteConfigHelper.h"

namespace {

std::string ResolveContentPath(std::string_view path) {
    const std::filesystem::path given{std::string(path)};
    if (given.is_absolute()) return given.string();
    return (std::filesystem::path(RUNNER_CONTENT_DIR) / given).string();
}

void ReadInto(const nlohmann::json& values, GameConfigs& configs, std::string_view source) {
    // Problems are logged by the context, each with the file and the field.
    engine::JsonReadContext ctx{std::string(source)};
    engine::ReadReflected(values, configs, ctx);
}

}  // namespace

void GameConfigs::ApplyRemoteConfig() { ApplyRemoteConfig(engine::PlatformServices::RemoteConfig()); }

void GameConfigs::ApplyRemoteConfig(const engine::RemoteConfigService& service) {
    RemoteConfigHelper::ApplyRemoteConfigForInstance(*this, AutoRemoteConfig, service);
    isRemoteConfigApplied_ = true;
}

GameConfigs GameConfigs::LoadAsset(std::string_view path) {
    GameConfigs configs;
    const std::string file = ResolveContentPath(path);
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        engine::LogError("Game configuration: cannot open '", file, "'; the game runs on built-in defaults");
        return configs;
    }
    const nlohmann::json document = nlohmann::json::parse(in, nullptr, false);
    if (document.is_discarded()) {
        engine::LogError("Game configuration: '", file, "' is not valid JSON; the game runs on built-in defaults");
        return configs;
    }
    ReadInto(document, configs, file);
    return configs;
}

GameConfigs GameConfigs::FromJson(const nlohmann::json& json, std::string_view where, const GameConfigs& fallback) {
    if (json.is_string()) return LoadAsset(json.get<std::string>());
    if (json.is_object()) {
        GameConfigs configs;
        ReadInto(json, configs, where);
        return configs;
    }
    engine::LogError(where, ": expected the name of a configuration file or an object of values, found ",
                     json.type_name());
    return fallback;
}
