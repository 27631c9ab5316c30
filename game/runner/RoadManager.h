#pragma once
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/runner/RoadBase.h"
#include "game/runner/RunnerLevelManagerBase.h"

class EndingAreaBase;
class PreEndingSplineRoad;

// Chains the level's road segments (its direct children, in order), each placed at the exit of
// the one before, and maps chain coordinates (distance from the first entry, offset -1..1 across)
// to world points.
class RoadManager final : public RunnerLevelManagerBase {
public:
    const std::vector<engine::Handle<RoadBase>>& Roads() const { return roads_; }
    // The first segment that says it is the pre-ending road, as that road's class; callers that
    // know the class read it through the default.
    template <class Road = PreEndingSplineRoad>
    Road* PreEndingRoad() const {
        return dynamic_cast<Road*>(preEndingRoad_.Get());
    }
    EndingAreaBase* EndingRoad() const { return endingRoad_.Get(); }

    // Sum of the segments' lengths; cached, recomputed while the cache reads zero.
    float TotalRoadLength() const;

    // A negative distance reads as its mirror; past the end, the chain's exit. With no segments,
    // the all-zero point.
    RoadPoint GetRoadPoint(float distance, float offset) const;
    // Chain distances of a segment's entry and exit; false (and both 0) when it is not in the chain.
    bool GetStartEndDistanceForRoad(const RoadBase* roadToCheck, float& startDistance,
                                    float& endDistance) const;

    void GetRoadsFromTransform();
    void PositionRoads();
    float CalculateTotalRoadLength() const;

    void Road_OnRoadRebuilt();
    float Road_OnNetRoadDistanceRequested(const RoadPoint& roadPoint) const;

    // After any segment rebuilt itself: (previous total length, current total length).
    engine::Event<float, float> OnRoadRebuilt;

protected:
    void OnInitialize() override;
    void OnLevelRefresh(::RunnerLevel& runnerLevel) override;
    void OnDestroy() override;

private:
    std::vector<engine::Handle<RoadBase>> roads_;
    engine::Handle<RoadBase> preEndingRoad_;
    engine::Handle<EndingAreaBase> endingRoad_;
    float _previousTotalRoadLength = 0.f;
    mutable float _totalRoadLength = 0.f;
};
