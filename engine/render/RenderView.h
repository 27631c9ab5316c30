#pragma once
// The camera a frame is drawn from: matrices, position and the frustum for culling.
#include <array>

#include "engine/core/Bounds.h"
#include "engine/core/Math.h"

namespace engine {

struct RenderView {
    Mat4 view{1.f};
    Mat4 projection{1.f};
    Mat4 viewProjection{1.f};
    Vec3 position{0.f};
    Vec3 forward{0.f, 0.f, 1.f};
    Vec3 up{0.f, 1.f, 0.f};
    Vec3 right{1.f, 0.f, 0.f};
    int width = 1;  // pixels
    int height = 1;
    float nearClip = 0.3f;
    float farClip = 1000.f;
    std::array<Vec4, 6> planes{};  // inward-facing, (normal, distance)

    // Builds projection-derived values (viewProjection, planes) from view and projection.
    void Finish();
    // False only when the box is wholly outside a frustum plane.
    bool IsVisible(const Bounds& bounds) const;
    // How many pixels a sphere of `radius` at `center` spans from its middle to its edge on screen;
    // unbounded for one that reaches the camera's plane.
    float PixelRadius(const Vec3& center, float radius) const;
};

}  // namespace engine
