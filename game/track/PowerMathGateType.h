/*
 * Gives the Power gate its title and leaves its operation unhidden; the tunable values are left to
 * the configs.
 */
#pragma once
#include "game/track/MathGateTypeBase.h"

// Lanes that change the gun's Power.
class PowerMathGateType final : public MathGateTypeBase {
public:
    std::string Title() const override { return "Power"; }
    bool HideOperation() const override { return false; }
    float EffectMultiplier() const override;
    std::optional<engine::Color> BodyMaterial() const override;
};
