/*
 * Builds the object tree the marketing tests share and wires it by hand, leaving the start to the
 * test. The constructor installs the platform and the configs first, then makes the managers and
 * panels and links them. A test may change any of these before it calls Initialize, and steps the
 * clock afterwards. The destructor takes the scene down first and then resets the static state
 * that would otherwise reach the next test.
 */
#pragma once
// The marketing layer on its own: a scene with the marketing manager and its four managers, the
// dummy ad panels on an ad canvas, an in-memory save, fresh platform services and a clock stepped
// by hand.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/TemplateLibrary.h"
#include "engine/platform/PlatformServices.h"
#include "engine/ui/Canvas.h"
#include "game/marketing/AdsManager.h"
#include "game/marketing/AnalyticsManager.h"
#include "game/marketing/AppTrackingManager.h"
#include "game/marketing/GameStatus.h"
#include "game/marketing/InterstitialDummyPanel.h"
#include "game/marketing/MarketingConfigs.h"
#include "game/marketing/MarketingManager.h"
#include "game/marketing/NativeManager.h"
#include "game/marketing/RewardedDummyPanel.h"
#include "game/marketing/SDKLog.h"
#include "game/ui/UISprites.h"
#include "support/GameWorld.h"
#include "support/LogLines.h"
#include "support/TestPlatform.h"

namespace marketingtest {

namespace mk = TavikGames::Marketing;

class MarketingScene : public support::GameWorld {
public:
    MarketingScene() {
        support::InstallTestPlatform();
        // Done before any manager exists, so the managers find this copy as the shared instance
        // and a test can change their settings through it.
        configs.Initialize();
        engine::GameObject* root = scene.CreateGameObject("Marketing");
        marketing = root->AddComponent<mk::MarketingManager>();
        ads = scene.CreateGameObject("Ads", &root->transform())->AddComponent<mk::AdsManager>();
        analytics_ =
            scene.CreateGameObject("Analytics", &root->transform())->AddComponent<mk::AnalyticsManager>();
        tracking =
            scene.CreateGameObject("AppTracking", &root->transform())->AddComponent<mk::AppTrackingManager>();
        native = scene.CreateGameObject("Native", &root->transform())->AddComponent<mk::NativeManager>();
        // The marketing manager gets its four managers through these fields; a test that wants one
        // to behave differently edits it before Initialize.
        marketing->adsManager = ads;
        marketing->analyticsManager = analytics_;
        marketing->appTrackingManager = tracking;
        marketing->nativeManager = native;

        UISprites::RegisterAll();
        engine::GameObject* canvas = scene.CreateGameObject("AdCanvas", &ads->transform());
        canvas->AddComponent<engine::Canvas>();
        engine::TemplateLibrary& templates = engine::TemplateLibrary::Default();
        interstitialPanel = templates.Instantiate("ui/InterstitialDummyPanel", scene, &canvas->transform())
                                ->GetComponent<mk::InterstitialDummyPanel>();
        rewardedPanel = templates.Instantiate("ui/RewardedDummyPanel", scene, &canvas->transform())
                            ->GetComponent<mk::RewardedDummyPanel>();
        ads->interstitialDummyPanel = interstitialPanel;
        ads->rewardedDummyPanel = rewardedPanel;
    }
    ~MarketingScene() {
        // The scene belongs to the base class and would outlive the configs and the log declared
        // here. Clearing it now destroys the components while both still exist.
        scene.Clear();
        // A test may have let the manager bind its own copy, so the shared pointer is reset only
        // when it points at this object's configs.
        if (mk::MarketingConfigs::Instance == &configs) mk::MarketingConfigs::Instance = nullptr;
        // The log threshold is static; without this a test that raised it would change what the
        // next one logs.
        mk::SDKLog::SetLogLevel(mk::LogLevel::Error, false);
    }
    // A copy would share the raw pointers into one scene, and the shared configs pointer would
    // still name the original.
    MarketingScene(const MarketingScene&) = delete;
    MarketingScene& operator=(const MarketingScene&) = delete;

    void Initialize() { mk::MarketingManager::Initialize(); }
    mk::GameStatus& Status() { return *mk::MarketingManager::GameStatus(); }
    mk::AnalyticsManager& Analytics() { return *analytics_; }

    // Static because it reads the analytics recorded by the test platform and needs nothing from
    // the scene.
    static std::vector<nlohmann::json> Sent(std::string_view event) { return support::SentAnalytics(event); }

    support::LogLines log;
    mk::MarketingConfigs configs;
    // Borrowed pointers: the objects live in the scene and are gone once it is cleared.
    mk::MarketingManager* marketing = nullptr;
    mk::AdsManager* ads = nullptr;
    mk::AppTrackingManager* tracking = nullptr;
    mk::NativeManager* native = nullptr;
    mk::InterstitialDummyPanel* interstitialPanel = nullptr;
    mk::RewardedDummyPanel* rewardedPanel = nullptr;

private:
    mk::AnalyticsManager* analytics_ = nullptr;
};

}  // namespace marketingtest
