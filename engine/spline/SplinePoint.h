#pragma once
// One control point of a Spline: position in the owner's local space, road width and up direction.
#include "engine/core/Math.h"

namespace engine {

struct SplinePoint {
    Vec3 position{0.f};
    float size = 1.f;        // width in world units
    Vec3 up{0.f, 1.f, 0.f};  // a zero up means "the owner's up"

    template <class V>
    void Reflect(V& v) {
        v("position", position);
        v("size", size);
        v("up", up);
    }
};

}  // namespace engine
