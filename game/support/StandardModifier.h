#pragma once
#include "game/support/ModifierBase.h"

namespace TavikGames::Utilities::ModifierValue {

// A modifier that stays until it is killed.
class StandardModifier final : public ModifierBase {
public:
    explicit StandardModifier(Operation operation, std::optional<float> operationValue = std::nullopt)
        : ModifierBase(operation, operationValue) {}
};

}  // namespace TavikGames::Utilities::ModifierValue
