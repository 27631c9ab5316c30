#pragma once
#include "game/economy/UpgradeItemBase.h"

// Raises the gun's Power percent by its effect.
class PowerUpgradeItem final : public UpgradeItemBase {
public:
    PowerUpgradeItem() : UpgradeItemBase("PowerUpgradeItem") {}
};
