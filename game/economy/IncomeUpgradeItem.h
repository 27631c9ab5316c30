#pragma once
#include "game/economy/UpgradeItemBase.h"

// Its effect is the main wallet's income multiplier.
class IncomeUpgradeItem final : public UpgradeItemBase {
public:
    IncomeUpgradeItem() : UpgradeItemBase("IncomeUpgradeItem") {}
};
