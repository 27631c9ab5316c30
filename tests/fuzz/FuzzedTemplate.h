#pragma once
// The fuzzed bytes as a template: parsed as JSON and built in `world` with a game configuration in
// place. Null when the bytes are no JSON or the template refuses to build (its errors logged, quietly).
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/GameConfigs.h"
#include "support/GameWorld.h"

inline engine::GameObject* BuildFuzzedTemplate(support::GameWorld& world, const char* name,
                                               const uint8_t* data, size_t size) {
    engine::Log::SetQuiet(true);
    nlohmann::json document = nlohmann::json::parse(data, data + size, nullptr, false);
    if (document.is_discarded()) return nullptr;
    static GameConfigs configs;
    GameConfigs::Instance = &configs;
    engine::TemplateLibrary& library = world.OwnTemplates();
    library.Add(name, std::move(document));
    return library.Instantiate(name, world.scene);
}
