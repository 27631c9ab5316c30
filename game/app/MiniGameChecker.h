#pragma once
#include "game/app/LevelChecker.h"

// The dice-throw mini-games: slots for the dice and boost areas that pay for the dice thrown onto them.
class MiniGameChecker final : public LevelChecker {
public:
    void CheckWritten(std::string_view file, RunnerLevel& level, ContentReport& report) const override;
};
