#include "engine/render/RenderView.h"

#include <limits>

namespace engine {

void RenderView::Finish() {
    viewProjection = projection * view;
    const Mat4& m = viewProjection;
    const auto row = [&m](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (Vec4& p : planes) {
        const float len = glm::length(Vec3(p));
        if (len > 0.f) p /= len;
    }
}

bool RenderView::IsVisible(const Bounds& bounds) const {
    for (const Vec4& p : planes) {
        const Vec3 n(p);
        const float r = glm::dot(glm::abs(n), bounds.extents);
        if (glm::dot(n, bounds.center) + p.w + r < 0.f) return false;
    }
    return true;
}

float RenderView::PixelRadius(const Vec3& center, float radius) const {
    // projection[1][1] is the cotangent of half the vertical view angle (perspective) or the
    // inverse half height of the view (orthographic), whose w stays 1 however far away.
    const bool perspective = projection[2][3] != 0.f;
    const float depth = perspective ? glm::dot(center - position, forward) : 1.f;
    if (depth <= radius) return std::numeric_limits<float>::infinity();
    return radius / depth * projection[1][1] * float(height) * 0.5f;
}

}  // namespace engine
