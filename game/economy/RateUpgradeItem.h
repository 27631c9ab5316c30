#pragma once
#include "game/economy/UpgradeItemBase.h"

// Raises the gun's Rate percent by its effect.
class RateUpgradeItem final : public UpgradeItemBase {
public:
    RateUpgradeItem() : UpgradeItemBase("RateUpgradeItem") {}
};
