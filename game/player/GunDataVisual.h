#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/Transform.h"
#include "engine/render/WorldText.h"

// A gun model: where it fires from, where its dice sit and the text showing the next dice's value.
class GunDataVisual final : public engine::Component {
public:
    static constexpr const char* DefaultVisualIcon = "icons/pistol";

    std::string visualIcon = DefaultVisualIcon;  // the gun's picture on screens
    engine::Vec3 firePoint{0.f};                 // muzzle, local
    std::vector<engine::Handle<engine::Transform>> slotTransforms;
    engine::Handle<engine::WorldText> diceIndicatorText;

    template <class V>
    void Reflect(V& v) {
        v("visualIcon", visualIcon);
        v("firePoint", firePoint);
        v("slotTransforms", slotTransforms);
        v("diceIndicatorText", diceIndicatorText);
    }

    // The `visualIcon` a model template sets, read without building the model; the default icon
    // for a template that is missing or sets none.
    static std::string IconOf(const engine::TemplateRef& gunDataVisualTemplate);

    bool IsInitialized() const { return isInitialized_; }
    int SlotCount() const { return static_cast<int>(slotTransforms.size()); }

    void Initialize() { isInitialized_ = true; }
    // The slot at `index` clamped to the slots; nullptr for a model without slots.
    engine::Transform* GetSlotTransformFromIndex(int index) const;
    void SetGunIndicatorValueText(int diceValue);

private:
    bool isInitialized_ = false;
};
