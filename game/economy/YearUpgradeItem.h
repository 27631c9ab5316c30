#pragma once
#include "game/economy/UpgradeItemBase.h"

// Each level bought grants its effect, rounded, as year points.
class YearUpgradeItem final : public UpgradeItemBase {
public:
    YearUpgradeItem() : UpgradeItemBase("YearUpgradeItem") {}
};
