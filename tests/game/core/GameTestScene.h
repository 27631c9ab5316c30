/*
 * Builds one large JSON scene template and wraps it in a fixture that tests drive by hand. The
 * constructor prepares process-wide state and registers the templates, Build turns them into live
 * objects and caches pointers to the main ones, and StartToMenu goes on through the first frame to
 * the menu. Settings belong between construction and Build, since start-up reads them on the first
 * frame. The names in the template, the template library and the lookups in Build have to agree
 * with one another. The fixture's destructor takes the scene down while the objects it uses still
 * exist.
 */
#pragma once
// The game's main scene built from a template for headless tests: game manager, gameplay
// controller with its level services, marketing managers, audio and haptics, with an in-memory
// save, fresh platform services and plain one-road levels. Steps frames with input edges.
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio/ClipLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/TemplateLibrary.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/PlatformServices.h"
#include "engine/render/GlobalShaderValues.h"
#include "game/core/GameConfigs.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/flow/LevelManager.h"
#include "game/marketing/AnalyticsManager.h"
#include "game/marketing/MarketingConfigs.h"
#include "game/marketing/MarketingManager.h"
#include "game/ui/UISprites.h"
#include "support/GameWorld.h"
#include "support/LevelJson.h"
#include "support/LogLines.h"
#include "support/TestPlatform.h"

namespace gametest {

using support::LogLines;

// The main scene: every reference is a path from the root object "Game".
inline nlohmann::json MainSceneTemplate(int levelCount) {
    // One entry per level, in play order. With levelCount 2 the array holds ID 101 with
    // "test/Level0" and ID 102 with "test/Level1"; with 0 it stays empty. The GameScene
    // constructor registers templates under the same names, so both loops must keep the same
    // naming and count.
    nlohmann::json levels = nlohmann::json::array();
    for (int i = 0; i < levelCount; ++i)
        levels.push_back({{"ID", 101 + i}, {"LevelTemplate", "test/Level" + std::to_string(i)}});
    // Children as a vector: a braced single child would otherwise be taken for the child itself by
    // some compilers, not for a one-element array.
    auto node = [](const char* name, nlohmann::json components, std::vector<nlohmann::json> children = {}) {
        // A list of pairs that each start with a string becomes a JSON object, so this yields one
        // object with three keys. Without a children argument, "children" is an empty array, not a
        // missing key.
        return nlohmann::json{
            {"name", name}, {"components", std::move(components)}, {"children", std::move(children)}};
    };
    // Paths leave out "Game" itself, so the ads object is "Marketing/Ads". The two dummy panels
    // are pulled in by template and given explicit names, because the AdsManager entry refers to
    // them by those names; rename a panel and its path together.
    return node(
        "Game", nlohmann::json::array(),
        {
            node("GameManager", {{{"type", "GameManager"},
                                  {"gameplayController", "Gameplay"},
                                  {"audioManager", "Audio"},
                                  {"fadingNotificationCreator", "Notifications"}}}),
            node("Gameplay", {{{"type", "GameplayController"},
                               {"levelManager", "LevelManager"},
                               {"environmentManager", "Environment"},
                               {"cameraController", "Main Camera"},
                               {"popupOffersController", "Offers"},
                               {"highScoreTracker", "HighScore"},
                               {"upgradesController", "Upgrades"},
                               {"gunDataCollectionManager", "Guns"}}}),
            node("Guns", {{{"type", "GunDataCollectionManager"},
                           {"mainGunDataCollection", {{"gunVisualTemplates", {"guns/Gun1", "guns/Gun2"}}}},
                           {"newGunDataCollection", {{"gunVisualTemplates", {"guns/Gun1", "guns/Gun2"}}}}}}),
            node("Upgrades",
                 {{{"type", "UpgradesController"},
                   {"upgradeItemAssets",
                    {"configs/upgrades/PowerUpgradeItem.json", "configs/upgrades/YearUpgradeItem.json",
                     "configs/upgrades/RateUpgradeItem.json", "configs/upgrades/RangeUpgradeItem.json",
                     "configs/upgrades/IncomeUpgradeItem.json"}}}}),
            node("LevelManager", {{{"type", "LevelManager"}, {"levelDatas", levels}}}),
            node("Main Camera",
                 {{{"type", "engine.Camera"}, {"isMain", true}}, {{"type", "CameraController"}}}),
            node("Environment",
                 {{{"type", "EnvironmentManager"}, {"environmentAssetTemplates", {"test/Scenery"}}}}),
            node("HighScore", {{{"type", "HighScoreTracker"}}}),
            node("Offers", {{{"type", "PopupOfferController"}}}),
            node("Marketing",
                 {{{"type", "TavikGames.Marketing.MarketingManager"},
                   {"adsManager", "Marketing/Ads"},
                   {"analyticsManager", "Marketing/Analytics"},
                   {"appTrackingManager", "Marketing/AppTracking"},
                   {"nativeManager", "Marketing/Native"}}},
                 {node("Ads",
                       {{{"type", "TavikGames.Marketing.AdsManager"},
                         {"interstitialDummyPanel", "Marketing/Ads/AdCanvas/InterstitialDummyPanel"},
                         {"rewardedDummyPanel", "Marketing/Ads/AdCanvas/RewardedDummyPanel"}}},
                       {node("AdCanvas", {{{"type", "engine.Canvas"}}},
                             {{{"template", "ui/InterstitialDummyPanel"}, {"name", "InterstitialDummyPanel"}},
                              {{"template", "ui/RewardedDummyPanel"}, {"name", "RewardedDummyPanel"}}})}),
                  node("Analytics", {{{"type", "TavikGames.Marketing.AnalyticsManager"}}}),
                  node("AppTracking", {{{"type", "TavikGames.Marketing.AppTrackingManager"}}}),
                  node("Native", {{{"type", "TavikGames.Marketing.NativeManager"}}})}),
            node("Audio", {{{"type", "AudioManager"}}}),
            node("Haptics", {{{"type", "HapticManager"}}}),
            node("Notifications", {{{"type", "FadingNotificationCreator"}}}),
        });
}

// A running game for one test. The scene, OwnTemplates and Step come from the base class, and this
// class adds the content and the start-up sequence. It cannot be copied, because the state handler
// captures `this` and GameConfigs::Instance may point at the `configs` member.
class GameScene : public support::GameWorld {
public:
    // `configs` becomes the live configuration unless `useShippedConfigs` lets the game manager
    // load the shipped asset itself.
    explicit GameScene(int levelCount = 2, bool useShippedConfigs = false) {
        // These values are global, so they are emptied before anything is built; otherwise a value
        // set by an earlier test in the same process could still be read here.
        engine::GlobalShaderValues::Clear();
        support::InstallTestPlatform();
        // Keep this after InstallTestPlatform, so that the haptics object installed here is the
        // one in place when the scene starts.
        engine::PlatformServices::Install(std::make_unique<engine::Haptics>());
        UISprites::RegisterAll();  // the ad panels' pictures
        engine::TemplateLibrary& templates = OwnTemplates();
        // Level, main and scenery templates all have to be registered before Build, which resolves
        // "test/Main" and the names inside it. The same levelCount goes to MainSceneTemplate
        // below, so each level entry finds its template.
        for (int i = 0; i < levelCount; ++i)
            templates.Add("test/Level" + std::to_string(i), support::PlainLevel());
        templates.Add("test/Main", MainSceneTemplate(levelCount));
        templates.Add("test/Scenery", {{"name", "Scenery"}});
        // With shipped configs the member stays uninitialised, and changing its fields is then no
        // way to tune the game under test.
        if (!useShippedConfigs) configs.Initialize();
    }
    ~GameScene() {
        // Members of this class are destroyed before the base class and its scene. Clearing the
        // scene here lets the components shut down while `configs` and `log` still exist; left to
        // the base destructor, that would happen after both are gone.
        scene.Clear();
        // The static pointer is reset just when it refers to this object's member, which is about
        // to die. A configuration that came from elsewhere, as with useShippedConfigs, is left in
        // place.
        if (GameConfigs::Instance == &configs) GameConfigs::Instance = nullptr;
    }
    GameScene(const GameScene&) = delete;
    GameScene& operator=(const GameScene&) = delete;

    // Instantiates the main scene; its start-up runs on the first frame.
    void Build() {
        root = engine::TemplateLibrary::Default().Instantiate("test/Main", scene);
        // An exception stops the test from inside this helper, where a fatal test assertion would
        // merely return from the helper and let the caller go on with null pointers. The message
        // carries the collected error lines, since they tell which part of the template failed.
        if (!root) throw std::runtime_error("test/Main did not build:\n" + log.Text(engine::LogLevel::Error));
        // The lookups go by the object names in MainSceneTemplate, and the results are used
        // without a null check, so a renamed object must be renamed here as well. The scene owns
        // what the pointers refer to.
        game = root->transform().Find("GameManager")->gameObject().GetComponent<GameManager>();
        gameplay = root->transform().Find("Gameplay")->gameObject().GetComponent<GameplayController>();
        levels = root->transform().Find("LevelManager")->gameObject().GetComponent<LevelManager>();
        // Subscribing before the first frame means that state changes made during start-up are
        // recorded too.
        subscriptions_.push_back(game->OnGameStateChanged.Subscribe(
            [this](GameState from, GameState to) { states.emplace_back(from, to); }));
    }
    // Build, first frame (Loading), then what the user interface does when loading ends.
    void StartToMenu() {
        // Start-up happens inside Step, so InitializeAfterLoading must come after it and
        // PrepareGameplay last. Tests that need to look at the loading state call Build and step
        // on their own.
        Build();
        Step();
        game->InitializeAfterLoading();
        game->PrepareGameplay();
    }

    std::vector<nlohmann::json> Sent(std::string_view event) const { return support::SentAnalytics(event); }

    // Initialised before the constructor body runs, so it is already in place while the templates
    // are registered and the scene is built.
    LogLines log;
    GameConfigs configs;
    // This pointer and the three below are null until Build has run.
    engine::GameObject* root = nullptr;
    GameManager* game = nullptr;
    GameplayController* gameplay = nullptr;
    LevelManager* levels = nullptr;
    // State changes as (from, to) pairs in the order they happened, starting with the first change
    // after Build.
    std::vector<std::pair<GameState, GameState>> states;
    // Declared last and therefore destroyed first, so the subscription handles go before `states`,
    // the vector their handler appends to.
    std::vector<engine::Subscription> subscriptions_;
};

}  // namespace gametest
