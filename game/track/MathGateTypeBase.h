#pragma once
#include <optional>
#include <string>

#include "engine/core/Color.h"

class GameConfigs;

// What a lane serves: its title, whether it hides the operation, how strongly it acts (percent) and
// the colour of its frame. Lanes create their type by class name through the class registry.
class MathGateTypeBase {
public:
    virtual ~MathGateTypeBase() = default;

    virtual std::string Title() const = 0;
    virtual bool HideOperation() const = 0;
    virtual float EffectMultiplier() const = 0;
    virtual std::optional<engine::Color> BodyMaterial() const = 0;

protected:
    // The live configuration, or the defaults before there is one.
    static const GameConfigs& Configs();
};
