/*
 * Numbers the places in the game that offer a rewarded ad.
 */
#pragma once

namespace TavikGames::Marketing {

enum class RewardedAdSource {
    NormalLevel = 0,
    Shop = 1,
    SpecialLevel = 2,
    Meta = 3,
    IapStore = 4,
    LiveEvent = 5,
    Other = 6
};

}  // namespace TavikGames::Marketing
