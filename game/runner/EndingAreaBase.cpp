/*
 * Treats an ending area as a straight stretch of road between two marker points and tracks its
 * ending animation. The road queries derive from StartPosition and FinishPosition, read anew each
 * time, so moved markers take effect at once. StartEndingAnimation stores the callback and hands
 * over to OnEndingAnimationStarted; the animation counts as running until EndingAnimationFinished
 * is called.
 */
#include "game/runner/EndingAreaBase.h"

#include <algorithm>
#include <utility>

engine::Vec3 EndingAreaBase::StartPosition() const {
    const engine::Transform* start = movementStartPoint.Get();
    return start ? start->Position() : transform().Position();
}

engine::Vec3 EndingAreaBase::FinishPosition() const {
    const engine::Transform* finish = movementFinishPoint.Get();
    // Without a finish marker the road has length 0, and Progress then returns 0 instead of
    // dividing by it.
    return finish ? finish->Position() : StartPosition();
}

float EndingAreaBase::TotalDistance() const {
    return glm::length(FinishPosition() - StartPosition());
}

engine::Vec3 EndingAreaBase::RoadDirection() const {
    return engine::math::Normalize(FinishPosition() - StartPosition());
}

engine::Vec3 EndingAreaBase::RoadRight() const {
    return glm::cross(engine::math::Up, RoadDirection());
}

float EndingAreaBase::Progress(float distance) const {
    const float total = TotalDistance();
    return total > engine::math::Tiny ? std::clamp(distance / total, 0.f, 1.f) : 0.f;
}

RoadPoint EndingAreaBase::MakePoint(float distance, float progress, const engine::Vec3& position,
                                    float width) const {
    // A point names its segment for callers that act on it; segments are never const objects.
    return RoadPoint(const_cast<EndingAreaBase*>(this), distance, progress, position, RoadDirection(), width,
                     -1.f, 1.f);
}

RoadPoint EndingAreaBase::GetEntryPoint() const {
    return MakePoint(0.f, 0.f, StartPosition(), roadWidth);
}

RoadPoint EndingAreaBase::GetPoint(float distance, float) const {
    const float t = Progress(distance);
    // On a road of 100 units, distance 120 gives progress 1 and the finish position, while the
    // point still carries 120.
    return MakePoint(distance, t, StartPosition() + (FinishPosition() - StartPosition()) * t, roadWidth);
}

void EndingAreaBase::StartEndingAnimation(std::function<void()> onFinish) {
    isEndingAnimationActive_ = true;
    _endingAnimationFinishCallback = std::move(onFinish);
    OnEndingAnimationStarted();
}

void EndingAreaBase::EndingAnimationFinished() {
    // The stored callback is emptied before the call, so a repeated finish does not run it twice.
    if (auto callback = std::exchange(_endingAnimationFinishCallback, nullptr)) callback();
    OnEndingAnimationFinished.Raise();
    isEndingAnimationActive_ = false;
}
