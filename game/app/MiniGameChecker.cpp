/*
 * Finds dice-throw mini-games and boost areas in a written level that would pay the player
 * nothing, and adds an entry for each with its path from the level root.
 */
#include "game/app/MiniGameChecker.h"

#include <string>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "game/app/ContentReport.h"
#include "game/minigame/DiceThrowMiniGame.h"
#include "game/minigame/MinigameBoostArea.h"
#include "game/runner/RunnerLevel.h"

void MiniGameChecker::CheckWritten(std::string_view file, RunnerLevel& level, ContentReport& report) const {
    const engine::GameObject& root = level.gameObject();
    for (const DiceThrowMiniGame* miniGame : root.GetComponentsInChildren<DiceThrowMiniGame>(true)) {
        const std::string path = ContentReport::PathFrom(root, miniGame->gameObject());
        // The two lists are tested apart, so a mini-game with neither slots nor areas gets two
        // entries under one path.
        if (miniGame->diceTransforms.empty())
            report.Add(file, path, "DiceThrowMiniGame.diceTransforms",
                       "a mini-game without dice slots is skipped and pays nothing");
        if (miniGame->boostAreas.empty())
            report.Add(file, path, "DiceThrowMiniGame.boostAreas",
                       "a mini-game without boost areas is skipped and pays nothing");
    }
    // Searched from the level root and not through each mini-game's boostAreas, so an area that no
    // mini-game lists is checked too.
    for (const MinigameBoostArea* area : root.GetComponentsInChildren<MinigameBoostArea>(true))
        if (area->boostType == BoostType::None)
            report.Add(file, ContentReport::PathFrom(root, area->gameObject()), "MinigameBoostArea.boostType",
                       "a boost area of type None pays nothing for the dice resting on it");
}
