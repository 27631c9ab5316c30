#pragma once
#include "game/app/LevelChecker.h"

// The obstacles' own numbers the level building would correct: a year item's money line past its
// dice lines (moved to the last one) and a year item without health (it breaks at the first shot).
class ObstacleChecker final : public LevelChecker {
public:
    void CheckWritten(std::string_view file, RunnerLevel& level, ContentReport& report) const override;
};
