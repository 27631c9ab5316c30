/*
 * Gives lane types access to the current GameConfigs through one call.
 */
#include "game/track/MathGateTypeBase.h"

#include "game/core/GameConfigs.h"

const GameConfigs& MathGateTypeBase::Configs() {
    return GameConfigs::Current();
}
