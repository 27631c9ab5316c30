/*
 * Checks the starting value of each persisted setting through the accessor of the object that owns
 * it. A table pairs a key with a reader and an expected number; one scene is started to the menu,
 * and then the rows are read against it in turn.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GameTestScene.h"
#include "game/economy/PlayerWallet.h"
#include "game/ending/HighScoreTracker.h"
#include "game/marketing/AdsManager.h"
#include "game/marketing/GameStatus.h"
#include "game/marketing/MarketingManager.h"
#include "game/marketing/NativeManager.h"
#include "game/support/AudioManager.h"
#include "game/support/HapticManager.h"

namespace {

using gametest::GameScene;
using TavikGames::Marketing::MarketingManager;

// One stored key as its owner reads it on a fresh installation.
struct KeyCase {
    // A label for failure messages. The value itself is fetched by `read`, so the text here has no
    // influence on what is compared.
    std::string key;
    // Returning double lets counters, switches and money share one table; a switch that is on
    // reads as 1.
    std::function<double(GameScene&)> read;
    double expected;
};

template <class T>
T* Find(GameScene& game, const char* path) {
    // The path starts below the root object and has to exist in the main scene template, because
    // the object found is used unchecked.
    return game.root->transform().Find(path)->gameObject().GetComponent<T>();
}

TEST(PersistedKeys, AFreshInstallationReadsEveryKeyAtItsDefault) {
    // The readers run after StartToMenu, when the scene pointers are set and the static managers
    // can answer. Not all defaults are zero: the high-score depth index starts at -1, sound and
    // vibration at 1, and the wallet at the starting money chosen below.
    const std::vector<KeyCase> keys = {
        {"LinearLevelIndex", [](GameScene& g) { return g.levels->LinearLevelIndex(); }, 0},
        {"FullyCompletedLevelCount", [](GameScene& g) { return g.gameplay->FullyFinishedLevelCount(); }, 0},
        {"MathGateLimitIndex", [](GameScene& g) { return g.gameplay->MathGateLimitIndex(); }, 0},
        {"MinigameTutorial", [](GameScene& g) { return g.gameplay->MinigameTutorial(); }, 0},
        {"YearUpgradeIndex", [](GameScene& g) { return g.gameplay->YearUpgradeIndex(); }, 0},
        {"CollectedYears", [](GameScene& g) { return g.gameplay->CollectedYears(); }, 0},
        {"PreEndingHighscoreDepthIndex",
         [](GameScene& g) { return Find<HighScoreTracker>(g, "HighScore")->PreEndingHighscoreDepthIndex(); },
         -1},
        {"IsSoundEnabled", [](GameScene&) { return AudioManager::IsSoundEnabled(); }, 1},
        {"IsVibrationEnabled", [](GameScene&) { return HapticManager::IsVibrationEnabled(); }, 1},
        {"MainWallet", [](GameScene& g) { return g.game->MainWallet()->CurrencyAmount(); }, 35},
        {"TotalPlayTime", [](GameScene&) { return MarketingManager::GameStatus()->TotalPlayTimeSave(); }, 0},
        {"TotalWatchedInterstitialCount",
         [](GameScene&) { return MarketingManager::Ads()->TotalWatchedInterstitialCount(); }, 0},
        {"TotalWatchedRewardedCount",
         [](GameScene&) { return MarketingManager::Ads()->TotalWatchedRewardedCount(); }, 0},
        {"IsRateUsPopupShown", [](GameScene&) { return MarketingManager::Native()->IsRateUsPopupShown(); },
         0},
    };

    GameScene game;
    // Set before start-up so that the new wallet picks it up. The MainWallet row expects the same
    // 35; change both together.
    game.configs.StartingMoney = 35;
    game.StartToMenu();
    for (const KeyCase& c : keys) {
        // Adds the key to any failure in this pass. EXPECT_EQ does not stop the loop, so one run
        // reports every wrong default.
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.read(game), c.expected);
    }
    // The readable index is one ahead of the stored one: stored 0 reads as 1.
    EXPECT_EQ(game.levels->ReadableLinearLevelIndex(), 1);
}

}  // namespace
