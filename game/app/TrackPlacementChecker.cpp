/*
 * Compares the road distance of each placed object in the built level with the length of the
 * ordinary running road, and reports those outside it. The length comes from the RoadManager, so
 * the roads must be laid first.
 */
#include "game/app/TrackPlacementChecker.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "game/app/ContentReport.h"
#include "game/runner/EndingAreaBase.h"
#include "game/runner/RoadBase.h"
#include "game/runner/RoadManager.h"
#include "game/runner/RunnerLevel.h"
#include "game/runner/RunnerLevelObjectTransform.h"

namespace {

// Where the run on the ordinary roads ends: the entry of the pre-ending road, else of the ending.
float RunningRoadEnd(const RoadManager& roads) {
    // Both are filled by GetStartEndDistanceForRoad; only the start is used.
    float start = 0.f;
    float end = 0.f;
    // The order matters: the pre-ending road comes before the ending and wins when both exist. The
    // casts give the two pointers one type, which the braced list needs.
    for (const RoadBase* last : {static_cast<const RoadBase*>(roads.PreEndingRoad<RoadBase>()),
                                 static_cast<const RoadBase*>(roads.EndingRoad())})
        if (last && roads.GetStartEndDistanceForRoad(last, start, end)) return start;
    // Neither road was found in the chain, so all of it counts as running road.
    return roads.TotalRoadLength();
}

}  // namespace

void TrackPlacementChecker::CheckBuilt(std::string_view file, RunnerLevel& level,
                                       ContentReport& report) const {
    const RoadManager* roads = level.roadManager.Get();
    if (!roads || roads->Roads().empty()) return;
    const float end = RunningRoadEnd(*roads);
    for (const RunnerLevelObjectTransform* placement :
         level.gameObject().GetComponentsInChildren<RunnerLevelObjectTransform>(true)) {
        const float distance = placement->roadDistance;
        // Both ends are allowed: with an end of 120, distances 0 and 120 pass while -1 and 121 are
        // reported. NaN fails both comparisons and is reported too.
        if (distance >= 0.f && distance <= end) continue;
        report.Add(file, ContentReport::PathFrom(level.gameObject(), placement->gameObject()),
                   "RunnerLevelObjectTransform.roadDistance",
                   engine::Concat(engine::ToString(distance, 3), " is off the running road, which is ",
                                  engine::ToString(end, 3), " long"));
    }
}
