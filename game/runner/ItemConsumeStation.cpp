/*
 * Passes collected items to a conveyor belt and raises an event for each one that arrives.
 * Initialize has to run first, as it sets up the belt and subscribes to its arrivals; without that
 * subscription a delivered item would go unannounced.
 */
#include "game/runner/ItemConsumeStation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/runner/MiniGameItemBase.h"

void ItemConsumeStation::Initialize() {
    if (ConveyorBelt* belt = conveyorBelt.Get()) {
        belt->Initialize();
        belt->OnMiniGameItemTransportationCompleted.Subscribe(
            this, &ItemConsumeStation::ConveyorBelt_OnMiniGameItemTransportationCompleted);
    } else {
        engine::LogError("Item consume station \"", gameObject().Path(),
                         "\" has no conveyor belt; collected items are handed over at once");
    }
    isInitialized_ = true;
}

void ItemConsumeStation::SetConveyorBeltLength(float beltLength) {
    if (ConveyorBelt* belt = conveyorBelt.Get()) belt->SetLength(beltLength);
}

void ItemConsumeStation::PushMiniGameItemToConveyorBelt(MiniGameItemBase& miniGameItem) {
    // With no belt, or one not yet initialized, the item counts as consumed straight away instead
    // of being lost.
    if (ConveyorBelt* belt = conveyorBelt.Get(); belt && belt->IsInitialized())
        belt->CollectItem(miniGameItem);
    else
        OnMiniGameItemConsumed.Raise(miniGameItem);
}

void ItemConsumeStation::ConveyorBelt_OnMiniGameItemTransportationCompleted(MiniGameItemBase& item) {
    OnMiniGameItemConsumed.Raise(item);
}

void ItemConsumeStation::OnDestroy() {
    OnMiniGameItemConsumed.Clear();
}
