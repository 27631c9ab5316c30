#pragma once
// Seedable random source. Integer ranges exclude the upper bound, float ranges include it.
#include <cstdint>
#include <random>

#include "engine/core/Math.h"

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 0x5eed);
    void Seed(uint64_t seed);

    int Range(int minInclusive, int maxExclusive);  // min when max <= min
    float Range(float minInclusive, float maxInclusive);
    float Value();  // [0, 1]
    float Sign();   // -1 or 1
    Vec3 InsideUnitSphere();
    Vec2 InsideUnitCircle();
    Vec3 OnUnitSphere();
    bool Chance(float probability);

    // The process-wide source; `--seed` seeds it.
    static Random& Global();

private:
    std::mt19937_64 engine_;
};

}  // namespace engine
