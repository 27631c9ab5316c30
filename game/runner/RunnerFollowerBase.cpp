/*
 * Advances a chain distance and offset each frame and derives from them a velocity that eases the
 * object toward the matching road point. Initialize() must get a level first; until then Update()
 * does nothing. Each Update() refreshes the speed, then runs MovementUpdate(), which turns the
 * object and fills currentVelocity_, and last PostMovementUpdate(), where the variant applies that
 * velocity. Input, active state and direction set from outside take effect in the next update.
 */
#include "game/runner/RunnerFollowerBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/runner/RoadBase.h"
#include "game/runner/RoadManager.h"
#include "game/runner/RunnerLevel.h"

namespace {

// Normalised linear interpolation along the shorter arc.
engine::Quat Nlerp(const engine::Quat& from, engine::Quat to, float t) {
    // A quaternion and its negative are the same rotation; without the flip, a negative dot
    // product would blend the long way round.
    if (glm::dot(from, to) < 0.f) to = -to;
    return engine::math::Sanitize(from * (1.f - t) + to * t);
}
}  // namespace

bool RunnerFollowerBase::IsMoving() const {
    const float dt = engine::Time::DeltaTime();
    // Horizontal speed, whichever way the road heads.
    return isActive_ && glm::length(engine::Vec2(currentVelocity_.x, currentVelocity_.z)) > dt;
}

void RunnerFollowerBase::SetCurrentMoveInput(const engine::Vec2& moveInput) {
    currentMoveInput_ = glm::dot(moveInput, moveInput) <= engine::math::Tiny ? engine::Vec2(0.f) : moveInput;
}

void RunnerFollowerBase::Initialize(::RunnerLevel* runnerLevel) {
    if (!runnerLevel) {
        engine::LogError("Runner Level reference is null!");
        return;
    }
    runnerLevel_ = runnerLevel;
    engine::GameObject* pivot = scene().CreateGameObject("RoadPivot", &transform());
    roadPivotTransform_ = &pivot->transform();
    finalSpeed_ = ModifierValue(baseMovementSpeed);
    isInitialized_ = true;
    OnInitialize();
}

void RunnerFollowerBase::SetActiveState(bool isActive) {
    if (isActive == isActive_) return;
    isActive_ = isActive;
    OnActiveStateChanged.Raise(isActive);
}

void RunnerFollowerBase::SetActiveRoadParams(RoadBase* activeRoad, float activeRoadDistance,
                                             float activeRoadOffset) {
    activeRoad_ = activeRoad;
    activeRoadDistance_ = activeRoadDistance;
    activeRoadOffset_ = activeRoadOffset;
}

void RunnerFollowerBase::ResetPivotTransform() {
    if (engine::Transform* pivot = roadPivotTransform_.Get())
        pivot->SetPositionAndRotation(transform().Position(), transform().Rotation());
}

RoadManager* RunnerFollowerBase::Roads() const {
    ::RunnerLevel* level = runnerLevel_.Get();
    return level ? level->roadManager.Get() : nullptr;
}

void RunnerFollowerBase::TeleportToPosition(float distance, float offset) {
    currentVelocity_ = engine::Vec3(0.f);
    RoadManager* roads = Roads();
    const RoadPoint point = roads ? roads->GetRoadPoint(distance, offset) : RoadPoint();
    // Storing the new road here leaves the next MovementUpdate() no jump to report as a road
    // change.
    SetActiveRoadParams(point.Road, distance, offset);
    OnTeleportToPosition(point.Position, point.Rotation);
    ResetPivotTransform();
}

void RunnerFollowerBase::Update() {
    if (!isInitialized_) return;
    finalSpeed_.Update();
    MovementUpdate();
    PostMovementUpdate();
}

void RunnerFollowerBase::MovementUpdate() {
    RoadManager* roads = Roads();
    if (!roads) return;
    const float dt = engine::Time::DeltaTime();
    const float speed = finalSpeed_.FinalValue();

    if (currentMoveDirection_ == MoveDirection::Forward) {
        if (isActive_) activeRoadDistance_ += speed * currentMoveInput_.y * dt;
    } else {
        // Inactive and backward: sliding back at half speed, as after an obstacle hit.
        activeRoadDistance_ += speed * (isActive_ ? 1.f : -0.5f) * dt;
    }

    const RoadPoint centre = roads->GetRoadPoint(activeRoadDistance_, 0.f);
    if (engine::Transform* pivot = roadPivotTransform_.Get())
        pivot->SetPositionAndRotation(centre.Position, centre.Rotation);

    // The input is already this frame's drag, so the shift is not scaled by dt.
    const float width = centre.RoadWidth;
    // Dividing by the width keeps the sideways distance the same on any road: an input of 0.1 with
    // lateralSpeed 25 shifts the offset by 0.25 at width 10 and by 0.125 at width 20, both 1.25
    // units.
    const float shift = width > engine::math::Tiny ? currentMoveInput_.x * (lateralSpeed / width) : 0.f;
    activeRoadOffset_ = centre.ClampOffset(activeRoadOffset_ + shift, controllerWidth);

    const RoadPoint point = roads->GetRoadPoint(activeRoadDistance_, activeRoadOffset_);
    engine::Transform& self = transform();
    const engine::Vec3 current = self.Position();
    // The object trails its road point: with moveTweenSpeed 1 and dt 0.02, a gap of 5 units gives
    // a step of 0.1 and so a velocity of 5.
    const engine::Vec3 target = engine::math::Lerp(current, point.Position, moveTweenSpeed * dt);
    const engine::Vec3 step = target - current;
    // A dt of 0 gives a zero step, which takes the zero branch and so avoids the division.
    currentVelocity_ = glm::dot(step, step) > 2.f * engine::math::Tiny ? step / dt : engine::Vec3(0.f);

    const engine::Quat look = engine::math::LookRotation(point.Forward, engine::math::Up);
    // With baseAngularSpeed 20, a frame of 0.02 s turns 0.4 of the way; from 0.05 s on, the clamp
    // completes the turn in one frame.
    self.SetRotation(Nlerp(self.Rotation(), look, engine::math::Clamp01(baseAngularSpeed * dt)));

    if (glm::dot(currentVelocity_, currentVelocity_) >= engine::math::Tiny) OnMoving.Raise();

    if (point.Road != activeRoad_.Get()) {
        RoadBase* previous = activeRoad_.Get();
        // Updated before the event, so a listener that asks ActiveRoad() gets the new road.
        activeRoad_ = point.Road;
        OnActiveRoadChanged.Raise(previous, point.Road);
    }

    // Raised again on every frame past the end, until the follower is deactivated or moved back.
    if (isActive_ && activeRoadDistance_ >= roads->TotalRoadLength()) OnAllRoadFinished.Raise();
}

void RunnerFollowerBase::OnDestroy() {
    OnMoving.Clear();
    OnActiveRoadChanged.Clear();
    OnAllRoadFinished.Clear();
    OnActiveStateChanged.Clear();
}
