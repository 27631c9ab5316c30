/*
 * Applies the base's movement straight to the transform: the step was divided by dt to make the
 * velocity, so multiplying by dt lands on the eased target.
 */
#include "game/runner/RunnerFollower_Transform.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void RunnerFollower_Transform::OnTeleportToPosition(const engine::Vec3& position,
                                                    const engine::Quat& rotation) {
    transform().SetPositionAndRotation(position, rotation);
}

void RunnerFollower_Transform::PostMovementUpdate() {
    transform().SetPosition(transform().Position() + currentVelocity_ * engine::Time::DeltaTime());
}
