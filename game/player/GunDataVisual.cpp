/*
 * Gives out dice slots, writes the dice value to the model's text and looks up a template's icon
 * in its JSON document.
 */
#include "game/player/GunDataVisual.h"

#include <algorithm>
#include <string>

#include "engine/core/TemplateLibrary.h"

void GunDataVisual::SetGunIndicatorValueText(int diceValue) {
    if (engine::WorldText* text = diceIndicatorText.Get()) text->text = std::to_string(diceValue);
}

engine::Transform* GunDataVisual::GetSlotTransformFromIndex(int index) const {
    if (slotTransforms.empty()) return nullptr;
    // The empty check above keeps the upper bound from being -1, which std::clamp does not allow.
    // With 4 slots, index 7 gives slot 3 and -2 gives slot 0.
    return slotTransforms[static_cast<size_t>(std::clamp(index, 0, SlotCount() - 1))].Get();
}

std::string GunDataVisual::IconOf(const engine::TemplateRef& gunDataVisualTemplate) {
    const std::string fallback = DefaultVisualIcon;
    if (gunDataVisualTemplate.name.empty()) return fallback;
    const nlohmann::json* document = engine::TemplateLibrary::Default().Load(gunDataVisualTemplate.name);
    if (!document || !document->contains("components")) return fallback;
    // The first GunDataVisual entry decides, even if it sets no icon.
    for (const auto& component : (*document)["components"])
        if (component.value("type", "") == "GunDataVisual") return component.value("visualIcon", fallback);
    return fallback;
}
