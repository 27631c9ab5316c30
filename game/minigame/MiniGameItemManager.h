#pragma once
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/runner/MiniGameItemBase.h"
#include "game/runner/RunnerLevelManagerBase.h"

// The level's manager of mini-game items (its direct children): decides, as the player moves, when
// each one is collected and tells who routes it to its mini-game.
class MiniGameItemManager final : public RunnerLevelManagerBase {
public:
    // Dice are collected this far ahead of the player, so their collect animation plays in view.
    static constexpr float DiceCollectLead = 5.f;

    bool discardMiniGameItemOnCollect = false;

    template <class V>
    void Reflect(V& v) {
        v("discardMiniGameItemOnCollect", discardMiniGameItemOnCollect);
    }

    const std::vector<engine::Handle<MiniGameItemBase>>& MiniGameItems() const { return miniGameItems_; }

    void GetItemsFromTransform();
    void PositionItems();
    void MainPlayerDistanceUpdated(float mainPlayerDistance);
    static bool CanCollectMiniGameItem(MiniGameItemBase& item, float distance);
    void RemoveMiniGameItemFromListIfNeeded(size_t index);

    engine::Event<MiniGameItemBase&> OnMiniGameItemCollected;

protected:
    void OnInitialize() override;
    void OnLevelRefresh(::RunnerLevel& runnerLevel) override;
    void OnDestroy() override;

private:
    std::vector<engine::Handle<MiniGameItemBase>> miniGameItems_;
};
