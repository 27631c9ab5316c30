/*
 * Declares the station that takes items in through a push call and reports them through an event
 * once their belt ride is over. The belt is an optional handle; a mini-game initializes the
 * station, sets the belt length and subscribes to the event.
 */
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/runner/ConveyorBelt.h"

class MiniGameItemBase;

// Where collected items enter a mini-game: they ride its belt and are handed on when they arrive.
class ItemConsumeStation final : public engine::Component {
public:
    engine::Handle<engine::Transform> consumePoint;
    engine::Handle<ConveyorBelt> conveyorBelt;
    float consumeDuration = 0.2f;

    template <class V>
    void Reflect(V& v) {
        v("consumePoint", consumePoint);
        v("conveyorBelt", conveyorBelt);
        v("consumeDuration", consumeDuration);
    }

    bool IsInitialized() const { return isInitialized_; }

    void Initialize();
    void SetConveyorBeltLength(float beltLength);
    void PushMiniGameItemToConveyorBelt(MiniGameItemBase& miniGameItem);
    void ConveyorBelt_OnMiniGameItemTransportationCompleted(MiniGameItemBase& item);

    // Raised inside the push call itself when there is no usable belt, so subscribe before
    // pushing.
    engine::Event<MiniGameItemBase&> OnMiniGameItemConsumed;

protected:
    void OnDestroy() override;

private:
    bool isInitialized_ = false;
};
