#pragma once
// The game's main scene built from a template for headless tests: game manager, gameplay
// controller with its level services, marketing managers, audio and haptics, with an in-memory
// save, fresh platform services and plain one-road levels. Steps frames with input edges.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/ClipLibrary.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateLibrary.h"
#include "engine/input/Input.h"
#include "engine/platform/AnalyticsService.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/RemoteConfigService.h"
#include "engine/platform/StoreReview.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/render/GlobalShaderValues.h"
#include "engine/physics/PhysicsClasses.h"
#include "engine/render/RenderClasses.h"
#include "engine/time/Time.h"
#include "engine/ui/UIClasses.h"
#include "game/core/GameClasses.h"
#include "game/core/GameConfigs.h"
#include "game/core/GameManager.h"
#include "game/core/GameplayController.h"
#include "game/core/LevelManager.h"
#include "game/marketing/AnalyticsManager.h"
#include "game/marketing/MarketingConfigs.h"
#include "game/marketing/MarketingManager.h"

namespace gametest {

// Keeps standard error quiet and remembers every line.
class LogLines {
public:
    LogLines() {
        engine::Log::SetQuiet(true);
        token_ = engine::Log::AddSink(
            [this](engine::LogLevel level, std::string_view line) { lines_.emplace_back(level, std::string(line)); });
    }
    ~LogLines() {
        engine::Log::RemoveSink(token_);
        engine::Log::SetQuiet(false);
    }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    size_t Count(engine::LogLevel level, std::string_view part = {}) const {
        size_t n = 0;
        for (const auto& [l, text] : lines_) n += l == level && text.find(part) != std::string::npos;
        return n;
    }
    // The lines of one level, one per line, for failure messages.
    std::string Text(engine::LogLevel level) const {
        std::string text;
        for (const auto& [l, line] : lines_)
            if (l == level) text += line + "\n";
        return text;
    }
    void Clear() { lines_.clear(); }

private:
    uint64_t token_ = 0;
    std::vector<std::pair<engine::LogLevel, std::string>> lines_;
};

inline void RegisterClassesOnce() {
    static const bool registered = [] {
        engine::ClassRegistry& registry = engine::ClassRegistry::Instance();
        engine::RegisterPhysicsClasses(registry);
        engine::RegisterRenderClasses(registry);
        engine::RegisterUIClasses(registry);
        RegisterGameClasses(registry);
        return true;
    }();
    (void)registered;
    // The player template and the layer lookups need the game's own layer table.
    engine::LayerCollisionMatrix::LoadProjectFile(std::string(RUNNER_CONTENT_DIR) + "/physics/layers.json");
}

// A level root with one straight road of `length` along +z.
inline nlohmann::json PlainLevel(float length = 40.f) {
    const nlohmann::json road = {
        {"name", "Road"},
        {"components",
         {{{"type", "GenericSplineRoad"},
           {"splinePoints", {{{"position", {0, 0, 0}}, {"size", 8}}, {{"position", {0, 0, length}}, {"size", 8}}}}}}}};
    return {{"name", "Level"},
            {"components", {{{"type", "RunnerLevel"}, {"roadManager", "Roads"}}}},
            {"children", {{{"name", "Roads"}, {"components", {{{"type", "RoadManager"}}}}, {"children", {road}}}}}};
}

// The main scene: every reference is a path from the root object "Game".
inline nlohmann::json MainSceneTemplate(int levelCount) {
    nlohmann::json levels = nlohmann::json::array();
    for (int i = 0; i < levelCount; ++i) levels.push_back({{"ID", 101 + i}, {"LevelTemplate", "test/Level" + std::to_string(i)}});
    auto node = [](const char* name, nlohmann::json components, nlohmann::json children = nlohmann::json::array()) {
        return nlohmann::json{{"name", name}, {"components", std::move(components)}, {"children", std::move(children)}};
    };
    return node("Game", nlohmann::json::array(),
                {
                    node("GameManager", {{{"type", "GameManager"},
                                          {"gameplayController", "Gameplay"},
                                          {"audioManager", "Audio"},
                                          {"fadingNotificationCreator", "Notifications"}}}),
                    node("Gameplay", {{{"type", "GameplayController"},
                                       {"levelManager", "LevelManager"},
                                       {"environmentManager", "Environment"},
                                       {"cameraController", "Main Camera"},
                                       {"highScoreTracker", "HighScore"}}}),
                    node("LevelManager", {{{"type", "LevelManager"}, {"levelDatas", levels}}}),
                    node("Main Camera", {{{"type", "engine.Camera"}, {"isMain", true}}, {{"type", "CameraController"}}}),
                    node("Environment", {{{"type", "EnvironmentManager"}, {"environmentAssetTemplates", {"test/Scenery"}}}}),
                    node("HighScore", {{{"type", "HighScoreTracker"}}}),
                    node("Marketing",
                         {{{"type", "TavikGames.Marketing.MarketingManager"},
                           {"adsManager", "Marketing/Ads"},
                           {"analyticsManager", "Marketing/Analytics"},
                           {"appTrackingManager", "Marketing/AppTracking"},
                           {"nativeManager", "Marketing/Native"}}},
                         {node("Ads", {{{"type", "TavikGames.Marketing.AdsManager"}}}),
                          node("Analytics", {{{"type", "TavikGames.Marketing.AnalyticsManager"}}}),
                          node("AppTracking", {{{"type", "TavikGames.Marketing.AppTrackingManager"}}}),
                          node("Native", {{{"type", "TavikGames.Marketing.NativeManager"}}})}),
                    node("Audio", {{{"type", "AudioManager"}}}),
                    node("Haptics", {{{"type", "HapticManager"}}}),
                    node("Notifications", {{{"type", "FadingNotificationCreator"}}}),
                });
}

class GameScene {
public:
    // `configs` becomes the live configuration unless `useShippedConfigs` lets the game manager
    // load the shipped asset itself.
    explicit GameScene(int levelCount = 2, bool useShippedConfigs = false) {
        engine::Time::Reset();
        engine::Input::Reset();
        engine::GlobalShaderValues::Clear();
        engine::Prefs::Install(engine::PreferencesStore::InMemory());
        auto analytics = std::make_unique<engine::AnalyticsService>();
        analytics->SetCaptureEnabled(true);
        engine::PlatformServices::Install(std::move(analytics));
        engine::PlatformServices::Install(std::make_unique<engine::RemoteConfigService>());
        engine::PlatformServices::Install(std::make_unique<engine::StoreReview>());
        engine::PlatformServices::Install(std::make_unique<engine::Haptics>());
        RegisterClassesOnce();
        engine::TemplateLibrary::SetDefault(std::make_unique<engine::TemplateLibrary>(RUNNER_CONTENT_DIR));
        for (int i = 0; i < levelCount; ++i) engine::TemplateLibrary::Default().Add("test/Level" + std::to_string(i), PlainLevel());
        engine::TemplateLibrary::Default().Add("test/Main", MainSceneTemplate(levelCount));
        engine::TemplateLibrary::Default().Add("test/Scenery", {{"name", "Scenery"}});
        if (!useShippedConfigs) configs.Initialize();
        engine::Scene::SetActive(&scene);
    }
    ~GameScene() {
        scene.Clear();
        if (engine::Scene::Active() == &scene) engine::Scene::SetActive(nullptr);
        if (GameConfigs::Instance == &configs) GameConfigs::Instance = nullptr;
        engine::TemplateLibrary::SetDefault(nullptr);
        engine::Input::Reset();
        engine::Time::SetTimeScale(1.f);
    }
    GameScene(const GameScene&) = delete;
    GameScene& operator=(const GameScene&) = delete;

    // Instantiates the main scene; its start-up runs on the first frame.
    void Build() {
        root = engine::TemplateLibrary::Default().Instantiate("test/Main", scene);
        game = root->transform().Find("GameManager")->gameObject().GetComponent<GameManager>();
        gameplay = root->transform().Find("Gameplay")->gameObject().GetComponent<GameplayController>();
        levels = root->transform().Find("LevelManager")->gameObject().GetComponent<LevelManager>();
        game->OnGameStateChanged.Subscribe([this](GameState from, GameState to) { states.emplace_back(from, to); });
    }
    // Build, first frame (Loading), then what the user interface does when loading ends.
    void StartToMenu() {
        Build();
        Step();
        game->InitializeAfterLoading();
        game->PrepareGameplay();
    }

    void Step(int frames = 1, float dt = 1.f / 60.f) {
        for (int i = 0; i < frames; ++i) {
            engine::Time::Advance(dt);
            engine::Input::BeginFrame();
            scene.Tick();
            engine::Input::EndFrame();
        }
    }
    template <class Fn>
    bool StepUntil(Fn&& done, int maxFrames = 6000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    // Analytics lines of one event kind ("level_started", "transaction", ...).
    std::vector<nlohmann::json> Sent(std::string_view event) const {
        std::vector<nlohmann::json> out;
        for (const auto& line : engine::PlatformServices::Analytics().Captured())
            if (line.value("event", "") == event) out.push_back(line);
        return out;
    }

    LogLines log;
    GameConfigs configs;
    engine::Scene scene;
    engine::GameObject* root = nullptr;
    GameManager* game = nullptr;
    GameplayController* gameplay = nullptr;
    LevelManager* levels = nullptr;
    std::vector<std::pair<GameState, GameState>> states;
};

}  // namespace gametest
