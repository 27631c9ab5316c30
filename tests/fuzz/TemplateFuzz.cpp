// Template and level loading on any document: it builds, or refuses with logged errors and leaves
// nothing behind. Nested templates may name the game's own content.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/core/GameConfigs.h"
#include "support/GameWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Log::SetQuiet(true);
    nlohmann::json document = nlohmann::json::parse(data, data + size, nullptr, false);
    if (document.is_discarded()) return 0;
    static GameConfigs configs;
    GameConfigs::Instance = &configs;
    support::GameWorld world;
    engine::TemplateLibrary& library = world.OwnTemplates();
    library.Add("fuzz/Input", std::move(document));
    if (library.Instantiate("fuzz/Input", world.scene)) world.Step(2);
    return 0;
}
