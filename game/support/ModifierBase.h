#pragma once
#include <cmath>
#include <optional>

#include "game/support/Operation.h"

namespace TavikGames::Utilities::ModifierValue {

// One add or multiply step of a ModifierValue. Changing or killing it takes effect at the
// owner's next recomputation, which the owner's per-frame Update provides.
class ModifierBase {
public:
    virtual ~ModifierBase() = default;
    ModifierBase(const ModifierBase&) = delete;
    ModifierBase& operator=(const ModifierBase&) = delete;

    Operation OperationType() const { return operationType_; }
    float OperationValue() const { return operationValue_; }
    bool KillFlag() const { return killFlag_; }

    // A non-finite value is refused (logged) so one bad factor cannot poison the owner for good.
    void ChangeOperationValue(float operationValue) {
        if (std::isfinite(operationValue))
            operationValue_ = operationValue;
        else
            RefuseOperationValue(operationValue);
    }
    void ResetOperationValue() { operationValue_ = NeutralValue(operationType_); }
    void Kill() { killFlag_ = true; }

    float ApplyModifier(float value) const {
        if (killFlag_) return value;
        switch (operationType_) {
            case Operation::Add:
                return value + operationValue_;
            case Operation::Multiply:
                return operationValue_ * value;
        }
        return value;
    }

    // Once per owner update, before dead modifiers are removed.
    virtual void OnUpdate() {}

protected:
    ModifierBase(Operation operation, std::optional<float> operationValue);

private:
    void RefuseOperationValue(float operationValue) const;

    Operation operationType_;
    float operationValue_;
    bool killFlag_ = false;
};

}  // namespace TavikGames::Utilities::ModifierValue
