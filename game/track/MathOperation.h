#pragma once
#include <cstdint>

// What a math gate lane does to the stat it serves ("+", "-", "×", "÷").
enum class MathOperation : int32_t {
    None = 0,
    Add = 1,
    Substract = 2,
    Multiply = 3,
    Divide = 4,
};
