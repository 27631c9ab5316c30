// The remote configuration file on any bytes: read and bound to the game's tunables, with each
// misfit logged and the shipped value kept.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/platform/RemoteConfigService.h"
#include "game/core/GameConfigs.h"
#include "game/core/RemoteConfigHelper.h"
#include "support/TempDir.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const support::TempDir dir("remote-fuzz");
    engine::Log::SetQuiet(true);
    const std::string path =
        dir.Write("remote-config.json", std::string_view(reinterpret_cast<const char*>(data), size));
    engine::RemoteConfigService service;
    service.Load(path);
    GameConfigs configs;
    RemoteConfigHelper::ApplyRemoteConfigForInstance(configs, true, service);
    return 0;
}
