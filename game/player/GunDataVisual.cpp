#include "game/player/GunDataVisual.h"

#include <algorithm>
#include <string>

void GunDataVisual::SetGunIndicatorValueText(int diceValue) {
    if (engine::WorldText* text = diceIndicatorText.Get()) text->text = std::to_string(diceValue);
}

engine::Transform* GunDataVisual::GetSlotTransformFromIndex(int index) const {
    if (slotTransforms.empty()) return nullptr;
    return slotTransforms[static_cast<size_t>(std::clamp(index, 0, SlotCount() - 1))].Get();
}
