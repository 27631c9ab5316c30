/*
 * Declares the shared part of the mini-games: experience, level and the road distances they cover.
 * Initialize wires up the gate and station, and Prepare records the distances along the road and
 * sizes the belt. Derived classes add their own behaviour through two hooks that are empty here.
 * Level and experience change through the station's consumed event or a direct call to
 * TryIncrementMiniGameXP.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/runner/ItemConsumeStation.h"
#include "game/runner/MiniGameEntryGate.h"
#include "game/runner/RoadBase.h"

class GameplayController;
class MiniGameItemBase;

// Base of every mini-game; sits on the mini-game's own road segment and owns the stretch of road
// before it, whose items ride the station's belt in and raise the mini-game's level.
class MiniGameBase : public engine::Component {
public:
    engine::Handle<RoadBase> road;
    engine::Handle<ItemConsumeStation> itemConsumeStation;
    engine::Handle<MiniGameEntryGate> entryGate;

    template <class V>
    void Reflect(V& v) {
        v("road", road);
        v("itemConsumeStation", itemConsumeStation);
        v("entryGate", entryGate);
    }

    bool IsInitialized() const { return isInitialized_; }
    int Level() const { return level_; }
    int XpCurrent() const { return _xpCurrent; }
    static int MaxLevel();
    bool IsLevelMaxed() const { return level_ >= MaxLevel(); }
    GameplayController* GetGameplayController() const { return gameplayController_; }
    float AffectedStartDistance() const { return affectedStartDistance_; }
    float AffectedEndDistance() const { return affectedEndDistance_; }
    float GameAreaStartDistance() const { return gameAreaStartDistance_; }
    float GameAreaEndDistance() const { return gameAreaEndDistance_; }
    float GamePlayAreaTotalLength() const { return gameAreaEndDistance_ - gameAreaStartDistance_; }

    void Initialize(GameplayController* gameplayController);
    void Prepare(float affectedStartDistance, float areaStartDistance, float areaEndDistance);
    // Both ends count, so the distance where the game area starts is still in range. Until Prepare
    // runs, both limits are 0.
    bool IsDistanceWithinAffectedRange(float distance) const {
        return affectedStartDistance_ <= distance && distance <= affectedEndDistance_;
    }
    void HideEntryGate();
    void ItemConsumeStation_OnMiniGameItemConsumed(MiniGameItemBase& item);
    void TryIncrementMiniGameXP(int xp);
    void DebugTryIncrementMiniGameXP(int xp) { TryIncrementMiniGameXP(xp); }
    // Level and bar fill for a total of experience, from the cumulative thresholds of the configuration.
    static void CalculateLevelAndFillAmount(int xpCurrent, int& level, float& fillAmount);

protected:
    // Called at the end of Initialize, when the gate, station and level are ready.
    virtual void OnInitialize() {}
    // Called after the item's value has been offered as experience, so Level is up to date.
    virtual void OnItemCollected(MiniGameItemBase&) {}

private:
    void ShowLevelOnEntryGate(float fill);

    // Null until Initialize; held as a plain pointer and not owned, so the controller must outlive
    // its use here.
    GameplayController* gameplayController_ = nullptr;
    // Stays 0 until Initialize sets it to 1, where play starts.
    int level_ = 0;
    int _xpCurrent = 0;
    float affectedStartDistance_ = 0.f;
    float affectedEndDistance_ = 0.f;
    float gameAreaStartDistance_ = 0.f;
    float gameAreaEndDistance_ = 0.f;
    bool isInitialized_ = false;
};
