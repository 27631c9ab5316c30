#pragma once
#include "game/app/LevelChecker.h"

// The level's road chain: it ends in an ending area with nothing after it, and its pre-ending road
// runs straight, because the rows of blocks are laid straight ahead of its entry.
class RoadChainChecker final : public LevelChecker {
public:
    void CheckBuilt(std::string_view file, RunnerLevel& level, ContentReport& report) const override;
};
