#pragma once
#include <cstdint>

// Top-level state of the game; the user interface follows it panel by panel.
enum class GameState : int32_t {
    None = 0,
    Loading = 1,
    Menu = 2,
    Gameplay = 3,
    FinishSuccess = 4,
    FinishFail = 5,
};
