/*
 * Numbers the kinds of reward a rewarded ad can be for.
 */
#pragma once

namespace TavikGames::Marketing {

enum class RewardedAdCategory {
    Upgrade = 0,
    Cosmetic = 1,
    Booster = 2,
    Income = 3,
    Gatcha = 4,
    Level = 5,
    Other = 6
};

}  // namespace TavikGames::Marketing
