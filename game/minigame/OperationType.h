#pragma once
#include <cstdint>

// How a multiplier token changes the value of the die resting on it.
enum class OperationType : int32_t { Multiply = 0, Add = 1 };
