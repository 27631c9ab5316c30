/*
 * Hands the base's velocity to the object's character controller, which does the actual moving.
 * Without a controller the position stays put between teleports, though the base still advances
 * the road distance and turns the object.
 */
#include "game/runner/RunnerFollower_CharacterController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"

engine::CharacterController* RunnerFollower_CharacterController::Controller() {
    if (!lookedUp_) {
        // Set before the lookup, so a failed one is neither repeated nor logged each frame.
        lookedUp_ = true;
        controller_ = GetComponent<engine::CharacterController>();
        if (!controller_)
            engine::LogError("\"", gameObject().Path(),
                             "\": the follower has no character controller to move with");
    }
    return controller_.Get();
}

void RunnerFollower_CharacterController::OnTeleportToPosition(const engine::Vec3& position,
                                                              const engine::Quat& rotation) {
    engine::CharacterController* controller = Controller();
    if (controller) controller->SetEnabled(false);
    transform().SetPositionAndRotation(position, rotation);
    if (controller) controller->SetEnabled(true);
}

void RunnerFollower_CharacterController::PostMovementUpdate() {
    engine::CharacterController* controller = Controller();
    if (!controller) return;
    const float dt = engine::Time::DeltaTime();
    // On the ground the vertical part of the steering velocity is dropped; in the air this frame's
    // gravity is added to it.
    if (controller->IsGrounded())
        currentVelocity_.y = 0.f;
    else
        currentVelocity_.y += scene().System<engine::PhysicsWorld>().Gravity().y * dt;
    controller->Move(currentVelocity_ * dt);
}
