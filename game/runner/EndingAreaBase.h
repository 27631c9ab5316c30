#pragma once
#include <functional>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "game/runner/RoadBase.h"

// The last segment of a level: a straight run between two marker points on which the player
// finishes, then its ending animation plays and the level is reported finished.
class EndingAreaBase : public RoadBase {
public:
    engine::Handle<engine::Transform> movementStartPoint;
    engine::Handle<engine::Transform> movementFinishPoint;
    float roadWidth = 8.f;

    template <class V>
    void Reflect(V& v) {
        v("movementStartPoint", movementStartPoint);
        v("movementFinishPoint", movementFinishPoint);
        v("roadWidth", roadWidth, engine::FieldMarks::Ranged(0.f, 1000.f));
    }

    bool IsEndingAnimationActive() const { return isEndingAnimationActive_; }
    // From the markers as they are now: the road manager moves the area after it is built.
    float TotalDistance() const;
    // Zero when the markers coincide.
    engine::Vec3 RoadDirection() const;
    engine::Vec3 RoadRight() const;

    void StartEndingAnimation(std::function<void()> onFinish);
    void EndingAnimationFinished();

    RoadPoint GetEntryPoint() const override;
    // Nothing is chained after an ending area.
    RoadPoint GetExitPoint() const override { return RoadPoint(); }
    RoadPoint GetPoint(float distance, float offset) const override;
    RoadPoint GetClosestPoint(const engine::Vec3&) const override { return GetEntryPoint(); }
    float GetLength(float) const override { return TotalDistance(); }

    engine::Event<> OnEndingAnimationFinished;

protected:
    virtual void OnEndingAnimationStarted() = 0;

    engine::Vec3 StartPosition() const;
    engine::Vec3 FinishPosition() const;
    // Share of the run at a distance, 0 to 1; 0 all along when the markers coincide.
    float Progress(float distance) const;
    RoadPoint MakePoint(float distance, float progress, const engine::Vec3& position, float width) const;

private:
    std::function<void()> _endingAnimationFinishCallback;
    bool isEndingAnimationActive_ = false;
};
