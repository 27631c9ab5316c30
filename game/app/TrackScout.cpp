#include "game/app/TrackScout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Bounds.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/runner/RoadManager.h"
#include "game/runner/RoadPoint.h"
#include "game/runner/RunnerLevel.h"
#include "game/runner/RunnerLevelObjectTransform.h"
#include "game/track/ObstacleDynamic.h"
#include "game/track/ObstacleManager.h"
#include "game/track/ObstacleRotator.h"
#include "game/track/ObstacleSpeedBand.h"

namespace {

constexpr float AvoidWeight = -1.f;
constexpr float SlowBandWeight = -0.4f;
constexpr float FastBandWeight = 0.15f;

// The world box the obstacle's colliders cover now, widened by the room its patrol and spin sweep.
bool SweptBounds(ObstacleBase& obstacle, engine::Bounds& out) {
    bool any = false;
    for (engine::Collider* collider : obstacle.gameObject().GetComponentsInChildren<engine::Collider>()) {
        const engine::Bounds b = collider->WorldBounds();
        if (!any)
            out = b;
        else
            out.Encapsulate(b);
        any = true;
    }
    if (!any) return false;
    if (auto* patrol = dynamic_cast<ObstacleDynamic*>(&obstacle); patrol && patrol->movingObject) {
        engine::Transform& moving = *patrol->movingObject;
        const engine::Transform* parent = moving.Parent();
        const engine::Vec3 now = moving.Position();
        for (const engine::Vec3& local : {patrol->start, patrol->end}) {
            const engine::Vec3 world = parent ? parent->TransformPoint(local) : local;
            engine::Bounds shifted = out;
            shifted.center += world - now;
            out.Encapsulate(shifted);
        }
    }
    if (auto* rotator = obstacle.GetComponent<ObstacleRotator>(); rotator && rotator->rotatingObject) {
        const engine::Vec3 pivot = rotator->rotatingObject->Position();
        const engine::Vec3 far = glm::max(glm::abs(out.Max() - pivot), glm::abs(out.Min() - pivot));
        const float radius = std::sqrt(far.x * far.x + far.z * far.z);
        out.Encapsulate(engine::Bounds(pivot, engine::Vec3(2.f * radius, out.Size().y, 2.f * radius)));
    }
    return true;
}

}  // namespace

std::vector<TrackScout::Span> TrackScout::Look(RunnerLevel& level, float fromDistance,
                                               float lookAheadDistance) {
    std::vector<Span> spans;
    ObstacleManager* obstacles = level.GetManager<ObstacleManager>();
    RoadManager* road = level.roadManager.Get();
    if (!obstacles || !road) return spans;
    for (const auto& handle : obstacles->Obstacles()) {
        ObstacleBase* obstacle = handle.Get();
        RunnerLevelObjectTransform* placement = obstacle ? obstacle->RunnerLevelObjectTransform() : nullptr;
        if (!placement || !obstacle->gameObject().ActiveInHierarchy()) continue;
        engine::Bounds bounds;
        if (!SweptBounds(*obstacle, bounds)) continue;
        const float ahead = placement->roadDistance - fromDistance;
        const float halfLength = std::max(bounds.Size().x, bounds.Size().z) * 0.5f;
        if (ahead < -halfLength || ahead > lookAheadDistance) continue;
        const RoadPoint point = road->GetRoadPoint(placement->roadDistance, 0.f);
        if (point.RoadWidth <= 0.f) continue;
        const float halfRoad = point.RoadWidth * 0.5f;
        const float centre = glm::dot(bounds.center - point.Position, point.Right) / halfRoad;
        const engine::Vec3 extent = bounds.Size() * 0.5f;
        const float half =
            (std::fabs(point.Right.x) * extent.x + std::fabs(point.Right.z) * extent.z) / halfRoad;
        float weight = AvoidWeight;
        if (const auto* band = dynamic_cast<const ObstacleSpeedBand*>(obstacle))
            weight = band->slideDirection == ObstacleSpeedBand::Direction::Backward ? SlowBandWeight
                                                                                    : FastBandWeight;
        spans.push_back({placement->roadDistance, centre - half, centre + half, weight});
    }
    return spans;
}
