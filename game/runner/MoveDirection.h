#pragma once
#include <cstdint>

// Which way a follower runs along the road.
enum class MoveDirection : int32_t {
    Forward = 0,
    Backward = 1,
};
