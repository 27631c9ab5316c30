// The save's open path on any file: it opens, reads, writes and closes without a crash, whatever
// the file holds.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/prefs/PreferencesStore.h"
#include "support/TempDir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const support::TempDir dir("prefs-fuzz");
    engine::Log::SetQuiet(true);
    const std::string path =
        dir.Write("prefs.db", std::string_view(reinterpret_cast<const char*>(data), size));
    {
        auto store = engine::PreferencesStore::Open(path);
        const int level = store->GetInt("LinearLevelIndex");
        store->SetInt("LinearLevelIndex", level + (level < 1000000));
        store->SetString("MainWallet", "replaced by another type");
        store->GetFloat("MainWallet");
        store->Checkpoint();
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        std::filesystem::remove_all(entry.path());
    return 0;
}
