#pragma once
#include "game/app/LevelChecker.h"

// The gates' lanes: each names a gate type that exists and an operation that does something, and
// the gate fits the road where it stands (with room to slide when it moves).
class MathGateChecker final : public LevelChecker {
public:
    void CheckWritten(std::string_view file, RunnerLevel& level, ContentReport& report) const override;
    void CheckBuilt(std::string_view file, RunnerLevel& level, ContentReport& report) const override;
};
