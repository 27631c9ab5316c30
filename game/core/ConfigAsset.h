#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/JsonFields.h"

// Configuration assets: JSON files of reflected fields under the content directory.
class ConfigAsset {
public:
    // Absolute paths stay; others are relative to the content directory.
    static std::string ResolvePath(std::string_view path);
    // The asset's document; none (logged) when the file is missing or damaged.
    static std::optional<nlohmann::json> LoadDocument(std::string_view path) {
        return ReadDocument(ResolvePath(path));
    }

    // The asset's values over T's defaults. A missing or damaged file is an error naming it and
    // gives the defaults; a bad or unknown field is reported by name and the rest still loads.
    template <engine::Reflectable T>
    static T Load(std::string_view path) {
        T asset{};
        const std::string file = ResolvePath(path);
        if (const std::optional<nlohmann::json> document = ReadDocument(file)) {
            // Problems are logged by the context, each with the file and the field.
            engine::JsonReadContext ctx{file};
            engine::ReadReflected(*document, asset, ctx);
        }
        return asset;
    }

private:
    static std::optional<nlohmann::json> ReadDocument(const std::string& file);
};
