/*
 * Looks the road up twice: once for the point that limits the offset by the object's width, once
 * for the final pose. Without a level or road the object stays where it is.
 */
#include "game/runner/RunnerLevelObjectTransform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/runner/RoadManager.h"
#include "game/runner/RunnerLevel.h"

RunnerLevel* RunnerLevelObjectTransform::ParentRunnerLevel() const {
    return GetComponentInParent<RunnerLevel>(true);
}

void RunnerLevelObjectTransform::UpdateTransform() {
    RunnerLevel* level = ParentRunnerLevel();
    RoadManager* road = level ? level->roadManager.Get() : nullptr;
    if (!road) return;
    const RoadPoint widthPoint = road->GetRoadPoint(roadDistance, roadOffset);
    roadOffset = std::clamp(roadOffset, -1.f, 1.f);
    // Only this local value is narrowed by the width; roadOffset keeps the requested side.
    const float placementOffset = widthPoint.ClampOffset(roadOffset, objectWidth);
    const RoadPoint point = road->GetRoadPoint(roadDistance, placementOffset);
    transform().SetPositionAndRotation(point.Position, point.Rotation);
}
