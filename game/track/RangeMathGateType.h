/*
 * Names the Range gate and reports its operation as not hidden, with multiplier and colour looked
 * up in the configs.
 */
#pragma once
#include "game/track/MathGateTypeBase.h"

// Lanes that change the gun's Range.
class RangeMathGateType final : public MathGateTypeBase {
public:
    std::string Title() const override { return "Range"; }
    bool HideOperation() const override { return false; }
    float EffectMultiplier() const override;
    std::optional<engine::Color> BodyMaterial() const override;
};
