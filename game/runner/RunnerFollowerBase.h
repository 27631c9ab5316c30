#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "game/runner/MoveDirection.h"
#include "game/runner/RoadPoint.h"
#include "game/support/ModifierValue.h"

class RoadBase;
class RoadManager;
class RunnerLevel;

// Moves its object along the level's road chain: keeps the place as a chain distance and an offset,
// advances by FinalSpeed, shifts the offset by the move input and steers toward that road point.
// The variants differ in how the resulting velocity is applied.
class RunnerFollowerBase : public engine::Component {
public:
    using ModifierValue = TavikGames::Utilities::ModifierValue::ModifierValue;

    float controllerWidth = 1.f;
    float controllerLength = 1.f;
    float baseMovementSpeed = 10.f;
    float baseAngularSpeed = 20.f;
    float lateralSpeed = 25.f;
    float moveTweenSpeed = 1.f;

    template <class V>
    void Reflect(V& v) {
        v("controllerWidth", controllerWidth);
        v("controllerLength", controllerLength);
        v("baseMovementSpeed", baseMovementSpeed);
        v("baseAngularSpeed", baseAngularSpeed);
        v("lateralSpeed", lateralSpeed);
        v("moveTweenSpeed", moveTweenSpeed);
    }

    bool IsInitialized() const { return isInitialized_; }
    bool IsActive() const { return isActive_; }
    // Faster than one unit per frame along x or z while active.
    bool IsMoving() const;
    ModifierValue& FinalSpeed() { return finalSpeed_; }
    MoveDirection CurrentMoveDirection() const { return currentMoveDirection_; }
    RoadBase* ActiveRoad() const { return activeRoad_.Get(); }
    float ActiveRoadDistance() const { return activeRoadDistance_; }
    float ActiveRoadOffset() const { return activeRoadOffset_; }
    engine::Vec3 CurrentVelocity() const { return currentVelocity_; }
    // On the road's centre line at the follower's distance; the camera follows it.
    engine::Transform* RoadPivotTransform() const { return roadPivotTransform_.Get(); }
    engine::Vec2 CurrentMoveInput() const { return currentMoveInput_; }
    // A vector of (nearly) no length is stored as zero.
    void SetCurrentMoveInput(const engine::Vec2& moveInput);
    ::RunnerLevel* RunnerLevel() const { return runnerLevel_.Get(); }

    // Without a level the follower logs and stays still.
    void Initialize(::RunnerLevel* runnerLevel);
    // Places the object at once; raises no road change.
    void TeleportToPosition(float distance, float offset);
    void SetActiveState(bool isActive);
    void SetMoveDirection(MoveDirection moveDirection) { currentMoveDirection_ = moveDirection; }
    void SetRoadOffset(float offset) { activeRoadOffset_ = offset; }
    void SetActiveRoadParams(RoadBase* activeRoad, float activeRoadDistance, float activeRoadOffset);
    void SetActiveRoadParams(float activeRoadDistance) { activeRoadDistance_ = activeRoadDistance; }
    void ResetPivotTransform();

    engine::Event<> OnMoving;
    engine::Event<RoadBase*, RoadBase*> OnActiveRoadChanged;  // previous, active
    engine::Event<> OnAllRoadFinished;
    engine::Event<bool> OnActiveStateChanged;

protected:
    virtual void OnInitialize() {}
    virtual void OnTeleportToPosition(const engine::Vec3& position, const engine::Quat& rotation) = 0;
    // Applies CurrentVelocity for this frame.
    virtual void PostMovementUpdate() = 0;

    void Update() override;
    void OnDestroy() override;

    engine::Vec3 currentVelocity_{0.f};

private:
    void MovementUpdate();
    RoadManager* Roads() const;

    ModifierValue finalSpeed_{10.f};
    engine::Handle<::RunnerLevel> runnerLevel_;
    engine::Handle<engine::Transform> roadPivotTransform_;
    engine::Handle<RoadBase> activeRoad_;
    engine::Vec2 currentMoveInput_{0.f};
    float activeRoadDistance_ = 0.f;
    float activeRoadOffset_ = 0.f;
    MoveDirection currentMoveDirection_ = MoveDirection::Forward;
    bool isInitialized_ = false;
    bool isActive_ = false;
};
