#include "game/track/MathGateTypeBase.h"

#include "game/core/GameConfigs.h"

const GameConfigs& MathGateTypeBase::Configs() {
    static const GameConfigs defaults;
    return GameConfigs::Instance ? *GameConfigs::Instance : defaults;
}
