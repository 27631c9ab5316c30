#pragma once
// The curve's world-space frame at one fraction: an orthonormal basis with right = cross(up, forward).
#include "engine/core/Math.h"

namespace engine {

struct SplineSample {
    Vec3 position{0.f};
    Vec3 forward{0.f, 0.f, 1.f};
    Vec3 right{1.f, 0.f, 0.f};
    Vec3 up{0.f, 1.f, 0.f};
    float size = 0.f;
    double percent = 0.0;  // the fraction the sample was taken at
};

}  // namespace engine
