/*
 * Collects the level's mini-game items as the player moves along the road. The list holds the
 * direct children that are items, gathered at initialisation and again at each level refresh.
 * MainPlayerDistanceUpdated compares the player's distance with each item's road distance and
 * raises OnMiniGameItemCollected: at once for tokens and other items, for dice only when their
 * collect callback runs.
 */
#include "game/minigame/MiniGameItemManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/GameConfigs.h"
#include "game/minigame/DiceMiniGameItem.h"
#include "game/minigame/MultiplierMiniGameItem.h"
#include "game/runner/RunnerLevelObjectTransform.h"

void MiniGameItemManager::OnInitialize() {
    GetItemsFromTransform();
    const float maxValue = GameConfigs::Instance ? GameConfigs::Instance->MiniGameItemBaseMaxValue : 100.f;
    // Copied first: an item may destroy itself while it initialises.
    const std::vector<engine::Handle<MiniGameItemBase>> items = miniGameItems_;
    for (const auto& handle : items)
        if (MiniGameItemBase* item = handle.Get()) item->Initialize(maxValue);
}

void MiniGameItemManager::OnLevelRefresh(::RunnerLevel&) {
    // Gathered again before placing, so new children are placed too. A discarded item that is
    // still a child returns to the list, but IsCollected keeps it from being collected twice.
    GetItemsFromTransform();
    PositionItems();
}

void MiniGameItemManager::OnDestroy() {
    OnMiniGameItemCollected.Clear();
}

void MiniGameItemManager::GetItemsFromTransform() {
    miniGameItems_.clear();
    for (engine::Transform* child : transform().Children()) {
        auto* item = child->gameObject().GetComponent<MiniGameItemBase>();
        if (!item) continue;
        if (std::find(miniGameItems_.begin(), miniGameItems_.end(), engine::Handle<MiniGameItemBase>(item)) ==
            miniGameItems_.end())
            miniGameItems_.emplace_back(item);
    }
}

void MiniGameItemManager::PositionItems() {
    for (const auto& handle : miniGameItems_) {
        MiniGameItemBase* item = handle.Get();
        if (::RunnerLevelObjectTransform* placement = item ? item->RunnerLevelObjectTransform() : nullptr)
            placement->UpdateTransform();
    }
}

// Reaching the exact distance counts, and an item without a road placement is never collected. A
// die at 50 is tested with the lead of 5 added, so it is collected at player distance 45.
bool MiniGameItemManager::CanCollectMiniGameItem(MiniGameItemBase& item, float distance) {
    const ::RunnerLevelObjectTransform* placement = item.RunnerLevelObjectTransform();
    return !item.IsCollected() && placement && distance >= placement->roadDistance;
}

void MiniGameItemManager::RemoveMiniGameItemFromListIfNeeded(size_t index) {
    if (discardMiniGameItemOnCollect && index < miniGameItems_.size())
        miniGameItems_.erase(miniGameItems_.begin() + static_cast<std::ptrdiff_t>(index));
}

// From the last entry to the first, so removals do not disturb the walk. Items destroyed on the
// way (a die without its gate) leave the list instead of being read.
void MiniGameItemManager::MainPlayerDistanceUpdated(float mainPlayerDistance) {
    for (size_t i = miniGameItems_.size(); i-- > 0;) {
        MiniGameItemBase* item = miniGameItems_[i].Get();
        if (!item) {
            miniGameItems_.erase(miniGameItems_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (auto* dice = dynamic_cast<DiceMiniGameItem*>(item)) {
            if (CanCollectMiniGameItem(*dice, mainPlayerDistance + DiceCollectLead)) {
                // Marked at once although the event waits for the callback; otherwise the next
                // move would collect the die again. It gets the player's real distance, without
                // the lead.
                dice->SetAsCollected(mainPlayerDistance);
                RemoveMiniGameItemFromListIfNeeded(i);
                engine::Handle<DiceMiniGameItem> collected = dice;
                // Either object may be gone when the callback runs, so both are held as handles
                // and checked.
                dice->OnCollect([self = engine::Handle<MiniGameItemManager>(this), collected] {
                    if (self && collected) self->OnMiniGameItemCollected.Raise(*collected.Get());
                });
            }
            continue;
        }
        if (!CanCollectMiniGameItem(*item, mainPlayerDistance)) continue;
        if (auto* token = dynamic_cast<MultiplierMiniGameItem*>(item)) {
            // Still held by its year item: tried again on the next move.
            if (!token->looted) continue;
            token->SetAsCollected(mainPlayerDistance);
            // Removed before the event, while i still points at this token whatever a handler
            // does.
            RemoveMiniGameItemFromListIfNeeded(i);
            token->OnCollectFromMiniGame();
            OnMiniGameItemCollected.Raise(*token);
            continue;
        }
        item->SetAsCollected(mainPlayerDistance);
        RemoveMiniGameItemFromListIfNeeded(i);
        OnMiniGameItemCollected.Raise(*item);
    }
}
