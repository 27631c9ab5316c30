/*
 * Keeps a modifier's operation and its operand, which starts at the operation's neutral value. A
 * NaN or infinite operand is logged and refused, so the previous one stays in force, also during
 * construction.
 */
#include "game/player/ModifierBase.h"

#include <cmath>

#include "engine/core/Log.h"

namespace TavikGames::Utilities::ModifierValue {

ModifierBase::ModifierBase(Operation operation, std::optional<float> operationValue)
    : operationType_(operation), operationValue_(NeutralValue(operation)) {
    if (operationValue) ChangeOperationValue(*operationValue);
}

void ModifierBase::ChangeOperationValue(float operationValue) {
    if (!std::isfinite(operationValue)) {
        engine::LogError("ModifierBase: refused non-finite operation value ", operationValue, ", keeping ",
                         operationValue_);
        return;
    }
    operationValue_ = operationValue;
}

}  // namespace TavikGames::Utilities::ModifierValue
