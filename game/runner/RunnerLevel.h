#pragma once
#include <functional>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/runner/RunnerLevelManagerBase.h"

class GameplayController;
class MiniGameBase;
class RoadManager;

// The root of a level: initialises its managers (its direct children) in a fixed order, finds them
// by class, prepares the mini-games along the road and starts the ending animation.
class RunnerLevel final : public engine::Component {
public:
    engine::Handle<RoadManager> roadManager;

    template <class V>
    void Reflect(V& v) {
        v("roadManager", roadManager);
    }

    bool IsInitialized() const { return isInitialized_; }
    bool IsActive() const { return isActive_; }
    const std::vector<engine::Handle<MiniGameBase>>& AllMiniGames() const { return allMiniGames_; }

    // Once, right after the level object is created; the mini-games get the gameplay controller.
    void Initialize(GameplayController* gameplayController = nullptr);

    // The road manager first, then the first manager of each direct child, in child order.
    std::vector<RunnerLevelManagerBase*> GetManagers() const;
    // The first direct child's manager of class T; found ones are cached, misses are not.
    template <class T>
    T* GetManager();

    MiniGameBase* GetMiniGameFromDistance(float distance) const;
    // Calls `action` when the ending area's animation is done, or at once when there is none.
    void PlayEndingSequence(std::function<void()> action);
    void SetActiveState(bool isActive);
    void RefreshLevel();

    void RoadManager_OnRoadRebuilt(float previousTotalRoadLength, float currentTotalRoadLength);

private:
    void InitializeMiniGames(GameplayController* gameplayController);

    std::unordered_map<std::type_index, engine::Handle<RunnerLevelManagerBase>> AllManagersTable;
    std::vector<engine::Handle<MiniGameBase>> allMiniGames_;
    bool isInitialized_ = false;
    bool isActive_ = false;
};

template <class T>
T* RunnerLevel::GetManager() {
    const std::type_index key(typeid(T));
    if (const auto it = AllManagersTable.find(key); it != AllManagersTable.end()) {
        if (auto* cached = it->second.Get()) return static_cast<T*>(cached);
        AllManagersTable.erase(it);
    }
    for (engine::Transform* child : transform().Children()) {
        if (auto* found = dynamic_cast<T*>(child->gameObject().GetComponent<RunnerLevelManagerBase>())) {
            AllManagersTable.emplace(key, found);
            return found;
        }
    }
    return nullptr;
}
