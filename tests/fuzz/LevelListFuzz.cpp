// The level list on any document shaped like levels/levels.json: the list is read, a level for
// any index is chosen and the first one built, or each fault is logged and the game goes on.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/GameConfigs.h"
#include "game/flow/LevelManager.h"
#include "support/GameWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Log::SetQuiet(true);
    nlohmann::json document = nlohmann::json::parse(data, data + size, nullptr, false);
    if (document.is_discarded()) return 0;
    static GameConfigs configs;
    GameConfigs::Instance = &configs;
    support::GameWorld world;
    engine::TemplateLibrary& library = world.OwnTemplates();
    library.Add("fuzz/Levels", std::move(document));
    engine::GameObject* root = library.Instantiate("fuzz/Levels", world.scene);
    LevelManager* levels = root ? root->GetComponent<LevelManager>() : nullptr;
    if (!levels) return 0;
    for (const int index : {-3, 0, 1, 7, 1000, LevelManager::MaxLinearLevelIndex})
        levels->GetCurrentLevelData(index);
    levels->CreateLevel(levels->LinearLevelIndex());
    levels->UnloadLevel();
    return 0;
}
