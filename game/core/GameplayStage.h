#pragma once
#include <cstdint>

// Where the player is in a run; decided by the road it is on.
enum class GameplayStage : int32_t {
    None = 0,
    Runner = 1,
    PreEnding = 2,
    MiniGame = 3,
};
