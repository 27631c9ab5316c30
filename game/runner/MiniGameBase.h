#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/runner/RoadBase.h"

class GameplayController;

// Base of every mini-game; sits on the mini-game's own road segment.
class MiniGameBase : public engine::Component {
public:
    engine::Handle<RoadBase> road;

    template <class V>
    void Reflect(V& v) {
        v("road", road);
    }

    bool IsInitialized() const { return isInitialized_; }
    int Level() const { return level_; }
    GameplayController* GetGameplayController() const { return gameplayController_; }
    float AffectedStartDistance() const { return affectedStartDistance_; }
    float AffectedEndDistance() const { return affectedEndDistance_; }
    float GameAreaStartDistance() const { return gameAreaStartDistance_; }
    float GameAreaEndDistance() const { return gameAreaEndDistance_; }

    void Initialize(GameplayController* gameplayController) {
        gameplayController_ = gameplayController;
        level_ = 1;
        OnInitialize();
        isInitialized_ = true;
    }
    void Prepare(float affectedStartDistance, float areaStartDistance, float areaEndDistance) {
        affectedStartDistance_ = affectedStartDistance;
        affectedEndDistance_ = areaStartDistance;
        gameAreaStartDistance_ = areaStartDistance;
        gameAreaEndDistance_ = areaEndDistance;
    }

protected:
    virtual void OnInitialize() {}

private:
    GameplayController* gameplayController_ = nullptr;
    int level_ = 0;
    float affectedStartDistance_ = 0.f;
    float affectedEndDistance_ = 0.f;
    float gameAreaStartDistance_ = 0.f;
    float gameAreaEndDistance_ = 0.f;
    bool isInitialized_ = false;
};
