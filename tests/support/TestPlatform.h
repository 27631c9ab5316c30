#pragma once
// Fresh platform services for a test, with the analytics lines kept for it to read.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio/ClipLibrary.h"
#include "engine/platform/AnalyticsService.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/RemoteConfigService.h"
#include "engine/platform/StoreReview.h"

namespace support {

inline void InstallTestPlatform() {
    auto analytics = std::make_unique<engine::AnalyticsService>();
    analytics->SetCaptureEnabled(true);
    engine::PlatformServices::Install(std::move(analytics));
    engine::PlatformServices::Install(std::make_unique<engine::RemoteConfigService>());
    engine::PlatformServices::Install(std::make_unique<engine::StoreReview>());
    // The shipped sounds, so that what the game plays finds its clip.
    auto clips = std::make_unique<engine::ClipLibrary>();
    clips->LoadFromFile(std::string(RUNNER_CONTENT_DIR) + "/audio/clips.json");
    engine::PlatformServices::Install(std::move(clips));
}

// A remote-configuration service holding these key -> value pairs.
inline engine::RemoteConfigService RemoteValues(const nlohmann::json& values) {
    engine::RemoteConfigService service;
    service.LoadFromJson(values, "test");
    return service;
}

// Analytics lines of one event kind ("level_started", "transaction", ...).
inline std::vector<nlohmann::json> SentAnalytics(std::string_view event) {
    std::vector<nlohmann::json> out;
    for (const auto& line : engine::PlatformServices::Analytics().Captured())
        if (line.value("event", "") == event) out.push_back(line);
    return out;
}

}  // namespace support
