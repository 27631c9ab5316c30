/*
 * Reads the Power gate's effect multiplier and body colour from the configs on every call.
 */
#include "game/track/PowerMathGateType.h"

#include "game/core/GameConfigs.h"

float PowerMathGateType::EffectMultiplier() const {
    return Configs().MathGatePowerEffectMultiplier;
}

std::optional<engine::Color> PowerMathGateType::BodyMaterial() const {
    return Configs().MathGatePowerBodyMaterial;
}
