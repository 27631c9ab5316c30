/*
 * Runs a mini-game's experience and level and shows them on its entry gate. Initialize readies the
 * gate and the station and subscribes to the station's event; from then on a consumed item adds
 * its value to a running total, from which the level and bar fill are worked out afresh. The top
 * level and the thresholds come from the shared game configuration. The gate and the station may
 * be absent, so their handles are tested before use.
 */
#include "game/runner/MiniGameBase.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/GameConfigs.h"
#include "game/runner/MiniGameItemBase.h"
#include "game/support/GenericUtilities.h"

namespace {
std::string LevelText(int level) {
    return "Level - " + std::to_string(level);
}
}  // namespace

int MiniGameBase::MaxLevel() {
    // Without a configuration the top level is 0, so a mini-game counts as maxed and gains no
    // experience.
    return GameConfigs::Instance ? GameConfigs::Instance->MiniGameMaxLevel : 0;
}

void MiniGameBase::Initialize(GameplayController* gameplayController) {
    gameplayController_ = gameplayController;
    level_ = 1;
    if (MiniGameEntryGate* gate = entryGate.Get()) {
        gate->Initialize();
        gate->SetText(LevelText(1));
        gate->UpdateProgressBarImageFillAmount(0.f);
    }
    if (ItemConsumeStation* station = itemConsumeStation.Get()) {
        station->Initialize();
        station->OnMiniGameItemConsumed.Subscribe(this,
                                                  &MiniGameBase::ItemConsumeStation_OnMiniGameItemConsumed);
    } else {
        engine::LogError("Mini-game \"", gameObject().Path(),
                         "\" has no item consume station; no item reaches it");
    }
    isInitialized_ = true;
    OnInitialize();
}

void MiniGameBase::Prepare(float affectedStartDistance, float areaStartDistance, float areaEndDistance) {
    affectedStartDistance_ = affectedStartDistance;
    // The affected stretch ends where the game area begins; from 40 to 100 the belt becomes 60
    // long.
    affectedEndDistance_ = areaStartDistance;
    gameAreaStartDistance_ = areaStartDistance;
    gameAreaEndDistance_ = areaEndDistance;
    if (ItemConsumeStation* station = itemConsumeStation.Get())
        station->SetConveyorBeltLength(areaStartDistance - affectedStartDistance);
}

void MiniGameBase::HideEntryGate() {
    if (MiniGameEntryGate* gate = entryGate.Get()) gate->FadeOut();
}

void MiniGameBase::ItemConsumeStation_OnMiniGameItemConsumed(MiniGameItemBase& item) {
    // Experience goes first, so OnItemCollected sees the level this item may have raised.
    TryIncrementMiniGameXP(item.ValueAsInt());
    OnItemCollected(item);
}

void MiniGameBase::TryIncrementMiniGameXP(int xp) {
    if (level_ >= MaxLevel()) return;
    _xpCurrent += xp;
    float fill = 0.f;
    CalculateLevelAndFillAmount(_xpCurrent, level_, fill);
    ShowLevelOnEntryGate(fill);
}

void MiniGameBase::ShowLevelOnEntryGate(float fill) {
    MiniGameEntryGate* gate = entryGate.Get();
    if (!gate) return;
    gate->SetText(level_ < MaxLevel() ? LevelText(level_) : std::string("MAX"));
    gate->UpdateProgressBarImageFillAmount(std::clamp(fill, 0.f, 1.f));
}

void MiniGameBase::CalculateLevelAndFillAmount(int xpCurrent, int& level, float& fillAmount) {
    level = 1;
    fillAmount = 0.f;
    const int maxLevel = MaxLevel();
    if (maxLevel <= 0 || !GameConfigs::Instance) return;
    const std::vector<int32_t>& table = GameConfigs::Instance->MiniGameLevelXPs;
    if (table.empty()) {
        engine::LogError("MiniGameLevelXPs is empty; mini-games stay at level 1");
        return;
    }
    // Each threshold reached adds a level. With thresholds 10 and 30 and a total of 20, the first
    // is passed and the second is not, so the level is 2 and the fill is (20 - 10) / (30 - 10) =
    // 0.5.
    int i = 0;
    for (;; ++i) {
        if (xpCurrent < GenericUtilities::GetContinousData(table, i)) break;
        ++level;
        if (i == maxLevel - 1) fillAmount = 1.f;
        if (i + 1 >= maxLevel) return;
    }
    const int previous = i > 0 ? GenericUtilities::GetContinousData(table, i - 1) : 0;
    const int span = GenericUtilities::GetContinousData(table, i) - previous;
    // Equal neighbouring thresholds give a span of 0, which must not be divided by.
    fillAmount =
        span > 0 ? std::clamp(static_cast<float>(xpCurrent - previous) / static_cast<float>(span), 0.f, 1.f)
                 : 0.f;
}
