#pragma once
#include <array>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/WorldText.h"
#include "game/minigame/BoostType.h"

// A field of the dice mini-game's play area: dice resting on it pay its reward type, and it shows
// the total of its type.
class MinigameBoostArea final : public engine::Component {
public:
    engine::Handle<engine::WorldText> typeText;
    engine::Handle<engine::WorldText> valueText;
    // Colour of each reward type, Year, Rate, Power, Range.
    std::array<engine::Color, 4> boostMaterials{
        engine::Color(0.95f, 0.75f, 0.2f, 1.f), engine::Color(0.3f, 0.75f, 0.95f, 1.f),
        engine::Color(0.95f, 0.35f, 0.35f, 1.f), engine::Color(0.45f, 0.85f, 0.4f, 1.f)};
    engine::Handle<engine::MeshRenderer> meshRenderer;
    engine::Handle<engine::ParticleSystem> rewardParticle;
    BoostType boostType = BoostType::Power;
    int boostValue = 0;
    bool hasMultiplier = false;

    template <class V>
    void Reflect(V& v) {
        v("typeText", typeText);
        v("valueText", valueText);
        v("boostMaterials", boostMaterials);
        v("meshRenderer", meshRenderer);
        v("rewardParticle", rewardParticle);
        v("boostType", boostType);
        v("boostValue", boostValue);
        v("hasMultiplier", hasMultiplier);
    }

    void OnInitialize();
    void UpdateTexts();
    void PositiveFeedback();
};
