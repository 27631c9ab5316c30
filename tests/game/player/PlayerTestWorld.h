/*
 * Gives the player tests a ready object graph and small builders for level documents. World
 * creates the managers in one scene, connects them to the gameplay controller by hand and
 * initializes that controller last. A test then adjusts configs or stored prefs, calls Prepare to
 * get a level and a player, and starts gameplay and steps frames if it needs them. The two test
 * components are registered by name so that level templates can use them.
 */
#pragma once
// The gameplay side of the game scene, built for headless tests: a gameplay controller with its
// level manager, camera, scenery, high-score tracker and upgrades (items at their defaults), the real player
// template, an in-memory save and levels given as templates. Steps frames of game and real time.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateLibrary.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/render/Camera.h"
#include "engine/time/TimerScheduler.h"
#include "game/core/GameConfigs.h"
#include "game/core/LevelData.h"
#include "game/economy/IncomeUpgradeItem.h"
#include "game/economy/PlayerWallet.h"
#include "game/economy/PowerUpgradeItem.h"
#include "game/economy/RangeUpgradeItem.h"
#include "game/economy/RateUpgradeItem.h"
#include "game/economy/UpgradesController.h"
#include "game/economy/YearUpgradeItem.h"
#include "game/ending/HighScoreTracker.h"
#include "game/ending/PreEndingSplineRoad.h"
#include "game/flow/GameplayController.h"
#include "game/flow/LevelManager.h"
#include "game/player/GunDataCollectionManager.h"
#include "game/player/MainPlayerController.h"
#include "game/runner/CameraController.h"
#include "game/runner/EndingAreaBase.h"
#include "game/runner/EnvironmentManager.h"
#include "game/runner/MiniGameBase.h"
#include "game/runner/RunnerFollowerBase.h"
#include "support/GameWorld.h"
#include "support/LevelJson.h"
#include "support/LogLines.h"

namespace playertest {

// An ending area of no length whose animation lasts a fixed time of game time.
class TestEndingArea final : public EndingAreaBase {
public:
    float animationDuration = 0.5f;
    // Counts how often the ending animation was started, for tests to read. It is not reflected,
    // so a template cannot set it.
    int started = 0;

    // Lets a level template set the duration under this key.
    template <class V>
    void Reflect(V& v) {
        v("animationDuration", animationDuration);
    }

    RoadPoint GetEntryPoint() const override { return Point(); }
    RoadPoint GetExitPoint() const override { return Point(); }
    RoadPoint GetPoint(float, float) const override { return Point(); }
    RoadPoint GetClosestPoint(const engine::Vec3&) const override { return Point(); }
    float GetLength(float) const override { return 0.f; }

protected:
    void OnEndingAnimationStarted() override;

private:
    // The area has no length, so every road query gives this one point at the object's own
    // position and direction. The queries are const while RoadPoint takes a pointer to a
    // changeable road, hence the cast.
    RoadPoint Point() const {
        return RoadPoint(const_cast<TestEndingArea*>(this), 0.f, 0.0, transform().Position(),
                         transform().Forward(), 8.f, -1.f, 1.f);
    }
};

// Adds nothing to its base; it is a concrete class that a template can name.
class TestMiniGame final : public MiniGameBase {};

using support::LevelTemplate;
using support::LogLines;
using support::Straight;

// Owns the configs and the wallet. The raw pointers are borrowed from components in the base
// class's scene and dangle once that scene is cleared.
class World : public support::GameWorld {
public:
    // `levels` are (template name, document) pairs, played in that order.
    explicit World(std::vector<std::pair<std::string, nlohmann::json>> levels);
    ~World();
    // Not copyable, because GameConfigs::Instance and the gameplay controller may hold addresses
    // of members.
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    LogLines log;
    GameConfigs configs;
    std::unique_ptr<PlayerWallet> wallet;
    engine::GameObject* root = nullptr;
    GameplayController* gameplay = nullptr;
    LevelManager* levelManager = nullptr;
    CameraController* camera = nullptr;
    HighScoreTracker* highScoreTracker = nullptr;
    UpgradesController* upgrades = nullptr;
    GunDataCollectionManager* guns = nullptr;

    MainPlayerController* Player() const { return gameplay->MainPlayerController(); }
    // Gives null while there is no player instead of reaching through a null pointer.
    RunnerFollowerBase* Follower() const { return Player() ? Player()->runnerFollower.Get() : nullptr; }
    RunnerLevel* Level() const { return levelManager->CurrentRunnerLevelInstance(); }

    // Call this after changing configs or prefs and before using Player or Level. Index 0 is the
    // first of the levels given to the constructor.
    void Prepare(int linearLevelIndex = 0) { gameplay->PrepareGameplay(linearLevelIndex, nullptr); }
    // A trigger box across the road at world z (the pieces run along +z from the origin).
    engine::GameObject* AddTriggerBlock(const std::string& layer, float z) {
        engine::GameObject* block = scene.CreateGameObject("Block_" + layer);
        block->SetLayer(engine::Layers::NameToLayer(layer));
        block->transform().SetPosition({0.f, 0.5f, z});
        // Size and trigger flag are set inside the batch, so the box is fully set up when the
        // batch ends.
        scene.BeginCreationBatch();
        auto* box = block->AddComponent<engine::BoxCollider>();
        // With its centre at y 0.5, the box stands on the ground from 0 to 1 and reaches 4 units
        // to each side of the centre line.
        box->SetSize({8.f, 1.f, 1.f});
        box->SetIsTrigger(true);
        scene.EndCreationBatch();
        return block;
    }
};

// The test's own road and ending classes beside the game's, registered once per test program.
inline void RegisterTestClassesOnce() {
    // A static local is initialized once per program, so any number of worlds can call this
    // without registering the names twice.
    static const bool registered = [] {
        engine::ClassRegistry& registry = engine::ClassRegistry::Instance();
        registry.RegisterComponent<TestEndingArea, RoadBase>("TestEndingArea");
        registry.RegisterComponent<TestMiniGame>("TestMiniGame");
        return true;
    }();
    (void)registered;
}

inline void TestEndingArea::OnEndingAnimationStarted() {
    ++started;
    // The end is reported by a timer rather than at once: with a duration of 0.5,
    // EndingAnimationFinished comes half a second after the start.
    scene().System<engine::TimerScheduler>().Schedule(
        animationDuration, [this] { EndingAnimationFinished(); }, this);
}

// A segment object written out: the road component, the drawn and walked surface, and any further components.
inline nlohmann::json RoadNode(const std::string& name, nlohmann::json road,
                               std::vector<nlohmann::json> extra = {}) {
    // The array is asked for by name, because a braced list with a single element could be taken
    // for that element itself.
    nlohmann::json components = nlohmann::json::array({std::move(road)});
    components.push_back({{"type", "engine.MeshRenderer"}, {"color", "#7C8797"}});
    components.push_back({{"type", "engine.MeshCollider"}});
    for (auto& c : extra) components.push_back(std::move(c));
    return {{"name", name}, {"components", std::move(components)}};
}

// One of the game's road pieces (content/pieces).
inline nlohmann::json Piece(const std::string& piece, const std::string& name) {
    return {{"template", "pieces/" + piece}, {"name", name}};
}

inline World::World(std::vector<std::pair<std::string, nlohmann::json>> levels) {
    // The names must be known before a level template that uses them is instantiated.
    RegisterTestClassesOnce();
    engine::TemplateLibrary& templates = OwnTemplates();
    // Done before the first component is added, so that components find the configuration ready.
    configs.Initialize();

    wallet = std::make_unique<PlayerWallet>("MainWallet", 0, 0, true);
    root = scene.CreateGameObject("Gameplay");
    gameplay = root->AddComponent<GameplayController>();
    levelManager = scene.CreateGameObject("LevelManager")->AddComponent<LevelManager>();
    for (size_t i = 0; i < levels.size(); ++i) {
        // The document is moved into the library, so only the name in `first` may be used
        // afterwards. IDs count from 1, while level indices count from 0.
        templates.Add(levels[i].first, std::move(levels[i].second));
        LevelData data;
        data.ID = static_cast<int>(i) + 1;
        data.LevelTemplate.name = levels[i].first;
        levelManager->levelDatas.push_back(data);
    }
    engine::GameObject* cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject->AddComponent<engine::Camera>()->isMain = true;
    camera = cameraObject->AddComponent<CameraController>();
    highScoreTracker = scene.CreateGameObject("HighScore")->AddComponent<HighScoreTracker>();
    gameplay->levelManager = levelManager;
    gameplay->environmentManager = scene.CreateGameObject("Environment")->AddComponent<EnvironmentManager>();
    gameplay->cameraController = camera;
    gameplay->highScoreTracker = highScoreTracker;
    upgrades = scene.CreateGameObject("Upgrades")->AddComponent<UpgradesController>();
    upgrades->AddUpgradeItem(std::make_unique<PowerUpgradeItem>());
    upgrades->AddUpgradeItem(std::make_unique<YearUpgradeItem>());
    upgrades->AddUpgradeItem(std::make_unique<RateUpgradeItem>());
    upgrades->AddUpgradeItem(std::make_unique<RangeUpgradeItem>());
    upgrades->AddUpgradeItem(std::make_unique<IncomeUpgradeItem>());
    gameplay->upgradesController = upgrades;
    // The shipped gun chain, for both the main and the alternative gun.
    guns = scene.CreateGameObject("Guns")->AddComponent<GunDataCollectionManager>();
    // Gun1 lands at index 0, so gun index 2 means guns/Gun3.
    for (int i = 1; i <= 5; ++i)
        guns->mainGunDataCollection.gunVisualTemplates.push_back({"guns/Gun" + std::to_string(i)});
    // Copied after the loop; an earlier copy would be an empty chain.
    guns->newGunDataCollection = guns->mainGunDataCollection;
    gameplay->gunDataCollectionManager = guns;
    // Comes last, when all the references above are set.
    gameplay->Initialize(*wallet);
}

inline World::~World() {
    // Members of this class are destroyed before the base class's scene. Clearing the scene here
    // lets components go while the wallet, configs and log still exist.
    scene.Clear();
    // Another world may have put its own configs in place, so the global pointer is cleared only
    // if it still points here.
    if (GameConfigs::Instance == &configs) GameConfigs::Instance = nullptr;
}

}  // namespace playertest
