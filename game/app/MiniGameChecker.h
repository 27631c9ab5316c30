#pragma once
#include "game/app/LevelChecker.h"

// The dice-throw mini-games: boost areas that pay something for the dice thrown onto them.
class MiniGameChecker final : public LevelChecker {
public:
    void CheckWritten(std::string_view file, RunnerLevel& level, ContentReport& report) const override;
};
