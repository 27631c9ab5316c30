/*
 * Applies the law of cosines: the target distance, clamped to what the limb can span, fixes the
 * angle at the root, and the pole picks the side of the bend.
 */
#include "engine/render/TwoBoneIK.h"

#include <algorithm>
#include <cmath>

namespace engine {

TwoBoneIK::Result TwoBoneIK::Solve(const Vec3& root, const Vec3& target, float upperLength, float lowerLength,
                                   const Vec3& pole) {
    const float a = std::max(upperLength, 1e-5f), b = std::max(lowerLength, 1e-5f);
    const Vec3 toTarget = target - root;
    const float distance = glm::length(toTarget);
    Vec3 dir = distance > 1e-6f ? toTarget / distance : math::Normalize(pole);
    if (dir == math::Zero) dir = math::Down;

    const float longest = (a + b) * 0.9999f;
    const float shortest = std::fabs(a - b) + 1e-4f;
    const float reach = std::clamp(distance, shortest, longest);
    // With a = b = reach = 1 this is 0.5: the joint lies halfway along and 0.87 to the side.
    const float cosRoot = std::clamp((a * a + reach * reach - b * b) / (2.f * a * reach), -1.f, 1.f);
    const float sinRoot = std::sqrt(std::max(0.f, 1.f - cosRoot * cosRoot));

    Vec3 bend = math::Normalize(math::ProjectOnPlane(pole, dir));
    // A pole along dir gives no side, so a perpendicular is built from an axis not parallel to
    // dir.
    if (bend == math::Zero)
        bend = math::Normalize(glm::cross(dir, std::fabs(dir.x) < 0.9f ? math::Right : math::Forward));

    Result r;
    r.joint = root + dir * (a * cosRoot) + bend * (a * sinRoot);
    r.end = root + dir * reach;
    r.reached = distance >= shortest && distance <= a + b;
    return r;
}

}  // namespace engine
