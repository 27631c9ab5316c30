// The level list on any document shaped like levels/levels.json: the list is read, a level for
// any index is chosen and the first one built, or each fault is logged and the game goes on.
#include "fuzz/FuzzedTemplate.h"
#include "game/flow/LevelManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    support::GameWorld world;
    engine::GameObject* root = BuildFuzzedTemplate(world, "fuzz/Levels", data, size);
    LevelManager* levels = root ? root->GetComponent<LevelManager>() : nullptr;
    if (!levels) return 0;
    for (const int index : {-3, 0, 1, 7, 1000, LevelManager::MaxLinearLevelIndex})
        levels->GetCurrentLevelData(index);
    levels->CreateLevel(levels->LinearLevelIndex());
    levels->UnloadLevel();
    return 0;
}
