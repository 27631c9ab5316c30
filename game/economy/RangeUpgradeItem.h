#pragma once
#include "game/economy/UpgradeItemBase.h"

// Raises the gun's Range percent by its effect.
class RangeUpgradeItem final : public UpgradeItemBase {
public:
    RangeUpgradeItem() : UpgradeItemBase("RangeUpgradeItem") {}
};
