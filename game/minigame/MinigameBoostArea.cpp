/*
 * Colours a boost area by its reward type, writes its type and value, and plays its reward
 * feedback. DiceThrowMiniGame initialises it and sets boostValue; a new value shows only after
 * UpdateTexts. Texts, mesh and particles are optional.
 */
#include "game/minigame/MinigameBoostArea.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/support/TweenUtilities.h"

namespace {
constexpr float FeedbackDuration = 0.2f;
}  // namespace

void MinigameBoostArea::OnInitialize() {
    // None has no colour, so it must be turned away before the index is formed: the type numbered
    // 1 takes entry 0.
    if (boostType == BoostType::None)
        engine::LogError("Boost area \"", gameObject().Path(),
                         "\" has the type None; dice resting on it give no reward");
    else if (engine::MeshRenderer* mesh = meshRenderer.Get())
        mesh->GetMaterial().SetColor(boostMaterials[static_cast<size_t>(boostType) - 1]);
    UpdateTexts();
}

void MinigameBoostArea::UpdateTexts() {
    if (engine::WorldText* type = typeText.Get()) type->SetText(BoostTypeName(boostType));
    if (engine::WorldText* value = valueText.Get()) value->SetText(std::to_string(boostValue));
}

void MinigameBoostArea::PositiveFeedback() {
    if (engine::WorldText* type = typeText.Get())
        TweenUtilities::DoPositiveFeedbackWithSize(type->transform(), FeedbackDuration);
    if (engine::WorldText* value = valueText.Get())
        TweenUtilities::DoPositiveFeedbackWithSize(value->transform(), FeedbackDuration);
    if (engine::ParticleSystem* particle = rewardParticle.Get()) particle->Play();
}
