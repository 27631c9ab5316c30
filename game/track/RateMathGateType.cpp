/*
 * Answers for the Rate gate's effect multiplier and body colour out of the game configs.
 */
#include "game/track/RateMathGateType.h"

#include "game/core/GameConfigs.h"

float RateMathGateType::EffectMultiplier() const {
    return Configs().MathGateRateEffectMultiplier;
}

std::optional<engine::Color> RateMathGateType::BodyMaterial() const {
    return Configs().MathGateRateBodyMaterial;
}
