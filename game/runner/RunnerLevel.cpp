/*
 * Brings a level up and passes later calls on to its managers. Initialize() runs the managers
 * first and the mini-games after them, because the mini-game distances are read from the road.
 * Activation and refresh gather the managers afresh through GetManagers(), while distance lookups
 * use the mini-game list stored during initialisation.
 */
#include "game/runner/RunnerLevel.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/runner/EndingAreaBase.h"
#include "game/runner/MiniGameBase.h"
#include "game/runner/RoadManager.h"

void RunnerLevel::Initialize(GameplayController* gameplayController) {
    if (RoadManager* road = roadManager.Get()) {
        // Subscribed before the managers are initialised, so a rebuild raised while the road
        // manager sets itself up already reaches this level.
        road->OnRoadRebuilt.Subscribe(this, &RunnerLevel::RoadManager_OnRoadRebuilt);
    } else {
        engine::LogWarning("Level \"", gameObject().Path(), "\" has no road manager; it has no road");
    }
    for (RunnerLevelManagerBase* manager : GetManagers()) manager->Initialize(*this);
    InitializeMiniGames(gameplayController);
    isInitialized_ = true;
}

void RunnerLevel::InitializeMiniGames(GameplayController* gameplayController) {
    allMiniGames_.clear();
    RoadManager* road = roadManager.Get();
    if (!road) return;
    float affectedStartDistance = 0.f;
    for (MiniGameBase* miniGame : road->gameObject().GetComponentsInChildren<MiniGameBase>()) {
        allMiniGames_.emplace_back(miniGame);
        float areaStartDistance = 0.f;
        float areaEndDistance = 0.f;
        if (!road->GetStartEndDistanceForRoad(miniGame->road.Get(), areaStartDistance, areaEndDistance))
            engine::LogError("Mini-game \"", miniGame->gameObject().Path(),
                             "\": its road is not in the level's chain");
        miniGame->Initialize(gameplayController);
        miniGame->Prepare(affectedStartDistance, areaStartDistance, areaEndDistance);
        // The next mini-game's affected stretch begins where this area ends: areas 20 to 50 and 60
        // to 80 give Prepare(0, 20, 50), then Prepare(50, 60, 80). This relies on the components
        // being returned in road order.
        affectedStartDistance = areaEndDistance;
    }
}

std::vector<RunnerLevelManagerBase*> RunnerLevel::GetManagers() const {
    std::vector<RunnerLevelManagerBase*> managers;
    RoadManager* road = roadManager.Get();
    if (road) managers.push_back(road);
    for (engine::Transform* child : transform().Children()) {
        auto* manager = child->gameObject().GetComponent<RunnerLevelManagerBase>();
        // The level's road manager is already at the front, so skipping road managers here keeps
        // it from being initialised or refreshed twice.
        if (!manager || dynamic_cast<RoadManager*>(manager)) continue;
        managers.push_back(manager);
    }
    return managers;
}

MiniGameBase* RunnerLevel::GetMiniGameFromDistance(float distance) const {
    for (const auto& handle : allMiniGames_) {
        MiniGameBase* miniGame = handle.Get();
        // Both ends are inclusive; where two stretches meet at the same distance, the mini-game
        // earlier in the list wins.
        if (miniGame && miniGame->AffectedStartDistance() <= distance &&
            distance <= miniGame->AffectedEndDistance())
            return miniGame;
    }
    return nullptr;
}

void RunnerLevel::PlayEndingSequence(std::function<void()> action) {
    RoadManager* road = roadManager.Get();
    if (EndingAreaBase* ending = road ? road->EndingRoad() : nullptr) {
        ending->StartEndingAnimation(std::move(action));
    } else if (action) {
        action();
    }
}

void RunnerLevel::SetActiveState(bool isActive) {
    if (isActive == isActive_) return;
    isActive_ = isActive;
    for (RunnerLevelManagerBase* manager : GetManagers()) manager->SetActiveState(isActive);
}

void RunnerLevel::RefreshLevel() {
    for (RunnerLevelManagerBase* manager : GetManagers()) manager->RefreshLevel(*this);
}

void RunnerLevel::RoadManager_OnRoadRebuilt(float, float) {}
