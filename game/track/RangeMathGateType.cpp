/*
 * Takes the Range gate's effect multiplier and body colour straight from the configs, keeping no
 * copy.
 */
#include "game/track/RangeMathGateType.h"

#include "game/core/GameConfigs.h"

float RangeMathGateType::EffectMultiplier() const {
    return Configs().MathGateRangeEffectMultiplier;
}

std::optional<engine::Color> RangeMathGateType::BodyMaterial() const {
    return Configs().MathGateRangeBodyMaterial;
}
