#pragma once
#include <cstdint>

// Which side(s) of the road get scenery.
enum class Placement : int32_t {
    Left = 1,
    Right = 2,
    Both = 3,
};
