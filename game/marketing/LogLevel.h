#pragma once

namespace TavikGames::Marketing {

// Threshold of the marketing layer's log: a line is written when the level admits it.
enum class LogLevel { None = 0, Error = 1, Warning = 2, Info = 4, Debug = 8 };

}  // namespace TavikGames::Marketing
