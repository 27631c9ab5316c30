/*
 * Shares a shield's health evenly over its layers and shatters layers as shots use that health up.
 * Initialize works out the health per layer and how many layers stand, then fills the list of
 * standing layers; RemoveLayers later takes shots off a health value that the caller owns and cuts
 * that list down to match. Initialize has to run first, since RemoveLayers counts layers by the
 * share it stores.
 */
#include "game/track/MathGateLayerObjectContainer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/support/AudioManager.h"

float MathGateLayerObjectContainer::UsableMaxHealth(float maxHealth) {
    return maxHealth > 0.f && std::isfinite(maxHealth) ? maxHealth : 1.f;
}

void MathGateLayerObjectContainer::Initialize(float maxHealth, float currentHealth) {
    const int layerCount = static_cast<int>(mathGateLayerObjects.size());
    if (layerCount == 0) {
        engine::LogError("\"", gameObject().Path(), "\": the shield has no layers; it stands for nothing");
        isInitialized_ = true;
        return;
    }
    if (UsableMaxHealth(maxHealth) != maxHealth) {
        engine::LogError("\"", gameObject().Path(), "\": a shield's maximum health of ", maxHealth,
                         " cannot be shared by its layers; one layer of health 1 stands instead");
        healthPerLayer_ = 1.f;
        currentActiveLayerCount_ = currentHealth > 0.f ? 1 : 0;
    } else {
        healthPerLayer_ = maxHealth / static_cast<float>(layerCount);
        const float health = std::isfinite(currentHealth) ? std::clamp(currentHealth, 0.f, maxHealth) : 0.f;
        // Rounded up, so a partly used layer still stands: 100 health over 4 layers is 25 each,
        // and 60 left gives ceil(2.4) = 3 layers.
        currentActiveLayerCount_ = static_cast<int>(std::ceil(health / healthPerLayer_));
    }
    SetActivateStateOfLayers(currentActiveLayerCount_);
    isInitialized_ = true;
}

void MathGateLayerObjectContainer::SetActivateStateOfLayers(int activeLayerCount) {
    _actives.clear();
    const int layerCount = static_cast<int>(mathGateLayerObjects.size());
    // Walks from the end of the list, so the standing layer with the lowest index is added last
    // and sits at the back, where RemoveLayers takes the next one to shatter.
    for (int i = layerCount - 1; i >= 0; --i) {
        MathGateLayerObject* layer = mathGateLayerObjects[static_cast<size_t>(i)].Get();
        if (!layer) continue;
        const bool stands = i >= layerCount - activeLayerCount;
        layer->Initialize(stands);
        layer->SetVisibilityState(stands);
        if (!stands) continue;
        _actives.emplace_back(layer);
        layer->SetDemolishedMaterialRef(demolishedMaterial);
    }
}

bool MathGateLayerObjectContainer::RemoveLayers(float inputValue, float& currentHealth,
                                                float& remainingInputValue) {
    // Worked out before the health drops: a shot of 30 on 20 health leaves 10 over, while a shot
    // of 5 gives -15, which the return value reports as nothing passing through.
    remainingInputValue = inputValue - currentHealth;
    currentHealth = std::max(currentHealth - inputValue, 0.f);
    const int standing =
        healthPerLayer_ > 0.f ? static_cast<int>(std::ceil(currentHealth / healthPerLayer_)) : 0;
    if (standing != currentActiveLayerCount_) {
        while (static_cast<int>(_actives.size()) > standing) {
            if (MathGateLayerObject* layer = _actives.back().Get()) {
                layer->DemolishFeedback();
                ++demolishedLayerCount_;
            }
            _actives.pop_back();
        }
        currentActiveLayerCount_ = standing;
    }
    // Every shot on the shield cracks audibly, but never louder than the rest of the game.
    AudioManager::PlaySound(SoundID::LayeredGateBreak, false);
    return remainingInputValue > 0.f && std::fabs(remainingInputValue) >= 1e-6f;
}
