#include "game/runner/RoadPoint.h"

#include <cmath>

namespace {

// The rotation that looks along `forward` with the world's up as up, built as a yaw about y
// followed by a pitch, each from its cosine and sine without trigonometry. Every road point
// carries one, and this is several times cheaper than the general look rotation.
engine::Quat LookAlongWithWorldUp(const engine::Vec3& forward) {
    const float horizontal2 = forward.x * forward.x + forward.z * forward.z;
    if (!(horizontal2 > 1e-12f)) return engine::math::LookRotation(forward, engine::math::Up);
    const float horizontal = std::sqrt(horizontal2);
    const float inverseHorizontal = 1.f / horizontal;
    const float inverseLength = 1.f / std::sqrt(horizontal2 + forward.y * forward.y);
    // A rotation by angle a is (1 + cos a, sin a) normalised; both are normalised at once at the end.
    const float yawCos = forward.z * inverseHorizontal;
    const float pitchCos = horizontal * inverseLength;
    const engine::Quat pitch(1.f + pitchCos, -forward.y * inverseLength, 0.f, 0.f);  // w, x, y, z
    if (1.f + yawCos < 1e-6f)                                                        // facing straight back
        return engine::Quat(0.f, 0.f, 1.f, 0.f) * pitch * (1.f / std::sqrt(2.f * (1.f + pitchCos)));
    const engine::Quat yaw(1.f + yawCos, 0.f, forward.x * inverseHorizontal, 0.f);
    return yaw * pitch * (1.f / std::sqrt(4.f * (1.f + yawCos) * (1.f + pitchCos)));
}

}  // namespace

RoadPoint::RoadPoint(RoadBase* road, float splineDistance, double splinePercent, const engine::Vec3& position,
                     const engine::Vec3& forward, float roadWidth, float roadMinOffset, float roadMaxOffset)
    : Road(road),
      SplineDistance(splineDistance),
      SplinePercent(splinePercent),
      Position(position),
      Forward(forward),
      Right(glm::cross(engine::math::Up, forward)),
      Rotation(LookAlongWithWorldUp(forward)),
      RoadWidth(roadWidth),
      RoadMinOffset(roadMinOffset),
      RoadMaxOffset(roadMaxOffset) {}
