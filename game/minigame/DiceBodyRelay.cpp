/*
 * Forwards drag, release and collision events from the body's object to the die item, and drops
 * them when the item handle resolves to nothing.
 */
#include "game/minigame/DiceBodyRelay.h"

#include "game/minigame/DiceMiniGameItem.h"

void DiceBodyRelay::OnPointerDrag(const engine::PointerEventData& data) {
    if (DiceMiniGameItem* dice = item.Get()) dice->OnPointerDrag(data);
}

void DiceBodyRelay::OnPointerUp(const engine::PointerEventData& data) {
    if (DiceMiniGameItem* dice = item.Get()) dice->OnPointerUp(data);
}

void DiceBodyRelay::OnCollisionEnter(const engine::Collision& collision) {
    if (DiceMiniGameItem* dice = item.Get()) dice->OnCollisionEnter(collision);
}
