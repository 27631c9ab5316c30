#pragma once
#include <functional>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/runner/RoadPoint.h"

// One segment of a level's road chain. Its own coordinates run from distance 0 at its entry to its
// length at its exit; the road manager chains the segments and answers in chain distances.
class RoadBase : public engine::Component {
public:
    using RoadPoint = ::RoadPoint;

    bool IsInitialized() const { return isInitialized_; }
    // OnInitialize(), then the flag.
    void Initialize();

    RoadBase* GetNextRoad() const { return nextRoad_.Get(); }
    void SetNextRoad(RoadBase* road) { nextRoad_ = road; }

    // OnRoadRebuild(), then OnRoadRebuilt.
    void RoadRebuild();
    // The chain distance of a point on this segment, when a road manager answers.
    std::optional<float> NetRoadDistanceRequest(const RoadPoint& roadPoint) const;

    // Raised after the segment's geometry changed.
    engine::Event<> OnRoadRebuilt;
    // Answered by the road manager that chains this segment.
    std::function<float(const RoadPoint&)> OnNetRoadDistanceRequested;

    virtual void OnInitialize() {}
    // The segment was placed in the chain (its world pose is final).
    virtual void OnRunnerLevelCreate() {}
    virtual RoadPoint GetEntryPoint() const = 0;
    virtual RoadPoint GetExitPoint() const = 0;
    virtual RoadPoint GetPoint(float distance, float offset) const = 0;
    virtual RoadPoint GetClosestPoint(const engine::Vec3& position) const = 0;
    virtual float GetLength(float offset) const = 0;
    virtual void OnRoadRebuild() {}
    // The breakable-block road before the ending says so; the road manager keeps the first one.
    virtual bool IsPreEndingRoad() const { return false; }

    // While the road manager lays the chain out, a segment moves several times; what it builds for
    // its pose (a surface) is built once, for the final pose, when the layout ends.
    void BeginLayout() { layingOut_ = true; }
    void EndLayout();
    bool IsLayingOut() const { return layingOut_; }

protected:
    void OnDestroy() override;
    virtual void OnLayoutEnded() {}

private:
    engine::Handle<RoadBase> nextRoad_;
    bool isInitialized_ = false;
    bool layingOut_ = false;
};
