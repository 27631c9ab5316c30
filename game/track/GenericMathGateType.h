#pragma once
#include "game/track/MathGateTypeBase.h"

// A lane that serves no stat: no title, no frame colour, and no effect on multiplications.
class GenericMathGateType final : public MathGateTypeBase {
public:
    std::string Title() const override { return {}; }
    bool HideOperation() const override { return false; }
    float EffectMultiplier() const override { return 0.f; }
    std::optional<engine::Color> BodyMaterial() const override { return std::nullopt; }
};
