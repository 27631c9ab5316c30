/*
 * Sets a modifier's starting operand and logs the values it refuses.
 */
#include "game/support/ModifierBase.h"

#include "engine/core/Log.h"

namespace TavikGames::Utilities::ModifierValue {

// The neutral value goes in first, so a missing or non-finite operand leaves a modifier that
// changes nothing.
ModifierBase::ModifierBase(Operation operation, std::optional<float> operationValue)
    : operationType_(operation), operationValue_(NeutralValue(operation)) {
    if (operationValue) ChangeOperationValue(*operationValue);
}

void ModifierBase::RefuseOperationValue(float operationValue) const {
    engine::LogError("ModifierBase: refused non-finite operation value ", operationValue, ", keeping ",
                     operationValue_);
}

}  // namespace TavikGames::Utilities::ModifierValue
