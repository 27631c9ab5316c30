/*
 * Checks the built road chain: that an ending area exists and closes it, and that the spline of
 * the pre-ending road runs straight along +z. It needs the level's RoadManager with its roads
 * already laid, and leaves a level without them alone.
 */
#include "game/app/RoadChainChecker.h"

#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "game/app/ContentReport.h"
#include "game/ending/PreEndingSplineRoad.h"
#include "game/runner/EndingAreaBase.h"
#include "game/runner/RoadManager.h"
#include "game/runner/RunnerLevel.h"

namespace {

// Allowed drift in x and y, and also the least advance in z that counts as a step forward.
constexpr float Tolerance = 1e-3f;

void CheckStraight(std::string_view file, const RunnerLevel& level, const PreEndingSplineRoad& road,
                   ContentReport& report) {
    const auto& points = road.splinePoints;
    for (size_t i = 1; i < points.size(); ++i) {
        const engine::Vec3 step = points[i].position - points[i - 1].position;
        // Sideways drift is measured from the first point, so small shifts can't add up along the
        // road; z is measured from the previous point, so a repeated or backward point fails. With
        // z at 0, 10, 10 the entry names splinePoints[2].
        if (std::fabs(points[i].position.x - points[0].position.x) < Tolerance &&
            std::fabs(points[i].position.y - points[0].position.y) < Tolerance && step.z > Tolerance)
            continue;
        report.Add(file, ContentReport::PathFrom(level.gameObject(), road.gameObject()),
                   engine::Concat("PreEndingSplineRoad.splinePoints[", i, "]"),
                   "the pre-ending road must run straight ahead along +z; its rows of blocks would leave it");
        // One entry a road is enough: after one bend the later points would mostly repeat it.
        return;
    }
}

}  // namespace

void RoadChainChecker::CheckBuilt(std::string_view file, RunnerLevel& level, ContentReport& report) const {
    const RoadManager* roads = level.roadManager.Get();
    if (!roads || roads->Roads().empty()) return;  // the level building reports these itself
    const std::string roadsPath = ContentReport::PathFrom(level.gameObject(), roads->gameObject());
    const EndingAreaBase* ending = roads->EndingRoad();
    if (!ending) {
        report.Add(file, roadsPath, "",
                   "the level has no ending area, so a run that reaches the end never finishes");
    } else if (roads->Roads().back().Get() != ending) {
        report.Add(file, ContentReport::PathFrom(level.gameObject(), ending->gameObject()), "",
                   "the ending area must be the last segment; the road after it is never run");
    }
    if (const auto* preEnding = roads->PreEndingRoad<PreEndingSplineRoad>())
        CheckStraight(file, level, *preEnding, report);
}
