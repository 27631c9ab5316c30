/*
 * Lists the places in the game an interstitial can come from.
 */
#pragma once

namespace TavikGames::Marketing {

enum class InterstitialAdSource {
    InLevel = 0,
    LevelComplete = 1,
    LevelFail = 2,
    Restart = 3,
    InMeta = 4,
    InSideLoop = 5,
    Other = 6
};

}  // namespace TavikGames::Marketing
