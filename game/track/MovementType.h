#pragma once
#include <cstdint>

// How an obstacle moves on the road.
enum class MovementType : int32_t {
    None = 0,
    Dynamic = 1,
    Static = 2,
};
