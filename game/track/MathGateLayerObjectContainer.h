#pragma once
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/track/MathGateLayerObject.h"

// A lane's shield: a stack of layers that share its health evenly. Standing layers are the last
// ones of the list; as the health drops, the outermost standing layer shatters first.
class MathGateLayerObjectContainer final : public engine::Component {
public:
    // The colour fragments of a shattered layer take.
    engine::Color demolishedMaterial = engine::Color(0.55f, 0.6f, 0.68f, 1.f);
    std::vector<engine::Handle<MathGateLayerObject>> mathGateLayerObjects;

    template <class V>
    void Reflect(V& v) {
        v("demolishedMaterial", demolishedMaterial);
        v("mathGateLayerObjects", mathGateLayerObjects);
    }

    // A maximum of 0 or less (or not a number) would divide the health by nothing: it stands for a
    // maximum of 1, one layer's worth.
    static float UsableMaxHealth(float maxHealth);

    bool IsInitialized() const { return isInitialized_; }
    int CurrentActiveLayerCount() const { return currentActiveLayerCount_; }
    float HealthPerLayer() const { return healthPerLayer_; }
    bool AllLayersRemoved() const { return currentActiveLayerCount_ == 0; }
    // Layers shattered since start-up.
    int DemolishedLayerCount() const { return demolishedLayerCount_; }

    void Initialize(float maxHealth, float currentHealth);
    void SetActivateStateOfLayers(int activeLayerCount);
    // Takes a shot of `inputValue` off `currentHealth`, shatters the layers it no longer covers and
    // reports in `remainingInputValue` what is left of the shot; true when some of it passes through.
    bool RemoveLayers(float inputValue, float& currentHealth, float& remainingInputValue);

private:
    std::vector<engine::Handle<MathGateLayerObject>> _actives;
    float healthPerLayer_ = 0.f;
    int currentActiveLayerCount_ = 0;
    int demolishedLayerCount_ = 0;
    bool isInitialized_ = false;
};
