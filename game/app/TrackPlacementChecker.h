#pragma once
#include "game/app/LevelChecker.h"

// Everything placed along the road stands on the part the player runs through: from the start to
// the pre-ending road (or the ending area). A distance past it is moved to the chain's end, and a
// negative one is mirrored, when the level is played.
class TrackPlacementChecker final : public LevelChecker {
public:
    void CheckBuilt(std::string_view file, RunnerLevel& level, ContentReport& report) const override;
};
