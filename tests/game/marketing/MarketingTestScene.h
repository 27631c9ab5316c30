#pragma once
// The marketing layer on its own: a scene with the marketing manager and its four managers, an
// in-memory save, fresh platform services and a clock stepped by hand.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "../core/GameTestScene.h"
#include "engine/core/Scene.h"
#include "engine/platform/AnalyticsService.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/RemoteConfigService.h"
#include "engine/platform/StoreReview.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/time/Time.h"
#include "game/marketing/AdsManager.h"
#include "game/marketing/AnalyticsManager.h"
#include "game/marketing/AppTrackingManager.h"
#include "game/marketing/GameStatus.h"
#include "game/marketing/MarketingConfigs.h"
#include "game/marketing/MarketingManager.h"
#include "game/marketing/NativeManager.h"
#include "game/marketing/SDKLog.h"

namespace marketingtest {

namespace mk = TavikGames::Marketing;

class MarketingScene {
public:
    MarketingScene() {
        engine::Time::Reset();
        engine::Prefs::Install(engine::PreferencesStore::InMemory());
        auto analytics = std::make_unique<engine::AnalyticsService>();
        analytics->SetCaptureEnabled(true);
        engine::PlatformServices::Install(std::move(analytics));
        engine::PlatformServices::Install(std::make_unique<engine::RemoteConfigService>());
        engine::PlatformServices::Install(std::make_unique<engine::StoreReview>());
        configs.Initialize();
        engine::Scene::SetActive(&scene);
        engine::GameObject* root = scene.CreateGameObject("Marketing");
        marketing = root->AddComponent<mk::MarketingManager>();
        ads = scene.CreateGameObject("Ads", &root->transform())->AddComponent<mk::AdsManager>();
        analytics_ = scene.CreateGameObject("Analytics", &root->transform())->AddComponent<mk::AnalyticsManager>();
        tracking = scene.CreateGameObject("AppTracking", &root->transform())->AddComponent<mk::AppTrackingManager>();
        native = scene.CreateGameObject("Native", &root->transform())->AddComponent<mk::NativeManager>();
        marketing->adsManager = ads;
        marketing->analyticsManager = analytics_;
        marketing->appTrackingManager = tracking;
        marketing->nativeManager = native;
    }
    ~MarketingScene() {
        scene.Clear();
        if (mk::MarketingConfigs::Instance == &configs) mk::MarketingConfigs::Instance = nullptr;
        if (engine::Scene::Active() == &scene) engine::Scene::SetActive(nullptr);
        mk::SDKLog::SetLogLevel(mk::LogLevel::Error, false);
        engine::Time::SetTimeScale(1.f);
    }
    MarketingScene(const MarketingScene&) = delete;
    MarketingScene& operator=(const MarketingScene&) = delete;

    void Initialize() { mk::MarketingManager::Initialize(); }
    mk::GameStatus& Status() { return *mk::MarketingManager::GameStatus(); }
    mk::AnalyticsManager& Analytics() { return *analytics_; }

    void Step(int frames = 1, float dt = 1.f / 60.f) {
        for (int i = 0; i < frames; ++i) {
            engine::Time::Advance(dt);
            scene.Tick();
        }
    }

    // Analytics lines of one event kind ("level_started", "custom", ...).
    static std::vector<nlohmann::json> Sent(std::string_view event) {
        std::vector<nlohmann::json> out;
        for (const auto& line : engine::PlatformServices::Analytics().Captured())
            if (line.value("event", "") == event) out.push_back(line);
        return out;
    }

    gametest::LogLines log;
    mk::MarketingConfigs configs;
    engine::Scene scene;
    mk::MarketingManager* marketing = nullptr;
    mk::AdsManager* ads = nullptr;
    mk::AppTrackingManager* tracking = nullptr;
    mk::NativeManager* native = nullptr;

private:
    mk::AnalyticsManager* analytics_ = nullptr;
};

}  // namespace marketingtest
