#include "engine/core/Random.h"

namespace engine {
namespace {

// The mappings from raw 64-bit draws are our own rather than <random>'s distributions, whose
// algorithms differ between standard libraries: a seed must replay the same run in every build.

// Uniform in [0, bound), bound > 0, without modulo bias.
uint64_t Below(std::mt19937_64& engine, uint64_t bound) {
    const uint64_t threshold = (0 - bound) % bound;  // 2^64 mod bound
    uint64_t r;
    do {
        r = engine();
    } while (r < threshold);
    return r % bound;
}

// Floats of [0, 1] on an even grid of 2^24 + 1 points, so both ends come up.
constexpr uint64_t UnitSteps = uint64_t(1) << 24;

}  // namespace

Random::Random(uint64_t seed) : engine_(seed) {}

void Random::Seed(uint64_t seed) {
    engine_.seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span = static_cast<uint64_t>(int64_t(maxExclusive) - int64_t(minInclusive));
    return static_cast<int>(int64_t(minInclusive) + static_cast<int64_t>(Below(engine_, span)));
}

float Random::Range(float minInclusive, float maxInclusive) {
    const double t = Value();
    const double v = double(minInclusive) + (double(maxInclusive) - double(minInclusive)) * t;
    // Rounding to float must not step outside the range; either order of bounds is accepted.
    const float lo = std::min(minInclusive, maxInclusive);
    const float hi = std::max(minInclusive, maxInclusive);
    return std::clamp(static_cast<float>(v), lo, hi);
}

float Random::Value() {
    return static_cast<float>(Below(engine_, UnitSteps + 1)) / static_cast<float>(UnitSteps);
}

float Random::Sign() {
    return (engine_() >> 63) ? 1.f : -1.f;
}

bool Random::Chance(float probability) {
    // 53-bit draw in [0, 1): probability 0 never passes, 1 always does.
    return static_cast<double>(engine_() >> 11) * 0x1p-53 < probability;
}

Vec3 Random::InsideUnitSphere() {
    for (;;) {
        const Vec3 v{Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f)};
        if (glm::dot(v, v) <= 1.f) return v;
    }
}

Vec2 Random::InsideUnitCircle() {
    for (;;) {
        const Vec2 v{Range(-1.f, 1.f), Range(-1.f, 1.f)};
        if (glm::dot(v, v) <= 1.f) return v;
    }
}

Vec3 Random::OnUnitSphere() {
    for (;;) {
        const Vec3 v = InsideUnitSphere();
        const float len2 = glm::dot(v, v);
        if (len2 > 1e-6f) return v / std::sqrt(len2);
    }
}

Random& Random::Global() {
    static Random global;
    return global;
}

}  // namespace engine
