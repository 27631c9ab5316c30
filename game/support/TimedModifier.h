#pragma once
#include "game/support/ModifierBase.h"

namespace TavikGames::Utilities::ModifierValue {

// A modifier that kills itself once the game clock reaches its end time, so it pauses with the game.
class TimedModifier final : public ModifierBase {
public:
    TimedModifier(Operation operation, std::optional<float> operationValue, float duration);

    double EndTime() const { return endTime_; }
    void OnUpdate() override;

private:
    double endTime_;
};

}  // namespace TavikGames::Utilities::ModifierValue
