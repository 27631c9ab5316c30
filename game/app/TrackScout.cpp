/*
 * Turns the obstacles and gate lanes ahead into weighted spans across the road for the autoplay
 * bot. Look clears one shared buffer, adds the gate lanes when a player is given, then adds the
 * obstacles. World positions are projected onto the road's right vector and divided by half its
 * width, which gives the -1 .. 1 offsets. The parts of each obstacle are cached by its slot in the
 * manager's list and rebuilt when the obstacle or its hierarchy version changes.
 */
#include "game/app/TrackScout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Bounds.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/player/MainPlayerController.h"
#include "game/runner/RoadManager.h"
#include "game/runner/RoadPoint.h"
#include "game/runner/RunnerLevel.h"
#include "game/runner/RunnerLevelObjectTransform.h"
#include "game/track/MathGate.h"
#include "game/track/MathGateManager.h"
#include "game/track/MathGateSub.h"
#include "game/track/ObstacleDice.h"
#include "game/track/ObstacleDynamic.h"
#include "game/track/ObstacleManager.h"
#include "game/track/ObstacleRotator.h"
#include "game/track/ObstacleSpeedBand.h"
#include "game/track/ObstacleYearUpgradeGunItem.h"

namespace {

// Span weights share one scale: -1 is the strongest reason to avoid, and the sign alone separates
// avoiding from seeking. A backward band costs less than a plain obstacle.
constexpr float AvoidWeight = -1.f;
constexpr float SlowBandWeight = -0.4f;
constexpr float FastBandWeight = 0.15f;
// A lane's weight per percent of its stat's window that it adds or takes; capped at an obstacle's.
constexpr float GateWeightPerWindowPercent = 0.5f;
constexpr float DiceWeight = 0.6f;

// The world box the obstacle's colliders cover now, widened by the room its patrol and spin sweep.
bool SweptBounds(const std::vector<engine::Collider*>& colliders, const ObstacleDynamic* patrol,
                 const ObstacleRotator* rotator, engine::Bounds& out) {
    // Without colliders there is no box to report, and out is left untouched.
    if (colliders.empty()) return false;
    out = colliders.front()->WorldBounds();
    for (size_t i = 1; i < colliders.size(); ++i) out.Encapsulate(colliders[i]->WorldBounds());
    if (patrol && patrol->movingObject) {
        engine::Transform& moving = *patrol->movingObject;
        const engine::Transform* parent = moving.Parent();
        const engine::Vec3 now = moving.Position();
        // The patrol's ends are in the parent's space, so they are brought into world space before
        // they are compared with the current position. Without a parent, local and world are the
        // same.
        for (const engine::Vec3& local : {patrol->start, patrol->end}) {
            const engine::Vec3 world = parent ? parent->TransformPoint(local) : local;
            engine::Bounds shifted = out;
            shifted.center += world - now;
            out.Encapsulate(shifted);
        }
    }
    if (rotator && rotator->rotatingObject) {
        const engine::Vec3 pivot = rotator->rotatingObject->Position();
        // The farthest reach from the pivot on each axis, whichever side it lies on. The diagonal
        // of x and z then bounds a full turn about the vertical: reaches of 3 and 4 give a radius
        // of 5 and a box 10 wide.
        const engine::Vec3 far = glm::max(glm::abs(out.Max() - pivot), glm::abs(out.Min() - pivot));
        const float radius = std::sqrt(far.x * far.x + far.z * far.z);
        out.Encapsulate(engine::Bounds(pivot, engine::Vec3(2.f * radius, out.Size().y, 2.f * radius)));
    }
    return true;
}

// Dice and speed bands are picked out by their type; an obstacle of another type falls through to
// full avoidance.
float WeightOf(const ObstacleBase& obstacle) {
    if (dynamic_cast<const ObstacleDice*>(&obstacle)) return DiceWeight;
    if (const auto* band = dynamic_cast<const ObstacleSpeedBand*>(&obstacle))
        return band->slideDirection == ObstacleSpeedBand::Direction::Backward ? SlowBandWeight
                                                                              : FastBandWeight;
    return AvoidWeight;
}

}  // namespace

// The returned reference points into parts_, so it holds only until a later call grows that
// vector. Look is done with it before asking for the next obstacle.
const TrackScout::ObstacleParts& TrackScout::PartsOf(ObstacleBase& obstacle, size_t slot) {
    if (parts_.size() <= slot) parts_.resize(slot + 1);
    ObstacleParts& parts = parts_[slot];
    const uint64_t version = obstacle.transform().HierarchyVersion();
    // The slot alone proves nothing, since the list may shift; the entry is reused only for the
    // same obstacle with an unchanged tree. The raw collider pointers depend on this test.
    if (parts.obstacle.Get() == &obstacle && parts.hierarchyVersion == version) return parts;
    parts.obstacle = &obstacle;
    parts.hierarchyVersion = version;
    parts.colliders = obstacle.gameObject().GetComponentsInChildren<engine::Collider>();
    parts.patrol = dynamic_cast<ObstacleDynamic*>(&obstacle);
    parts.rotator = obstacle.GetComponent<ObstacleRotator>();
    // Running through a year item costs nothing; it is there to be shot.
    parts.ignored = dynamic_cast<const ObstacleYearUpgradeGunItem*>(&obstacle) != nullptr;
    parts.weight = WeightOf(obstacle);
    return parts;
}

const std::vector<TrackScout::Span>& TrackScout::Look(RunnerLevel& level, float fromDistance,
                                                      float lookAheadDistance,
                                                      const MainPlayerController* player) {
    std::vector<Span>& spans = spans_;
    spans.clear();
    // Gates come first because they don't need the ObstacleManager: a level without one still
    // returns its gate spans.
    if (player) LookAtGates(level, fromDistance, lookAheadDistance, *player, spans);
    ObstacleManager* obstacles = level.GetManager<ObstacleManager>();
    RoadManager* road = level.roadManager.Get();
    if (!obstacles || !road) return spans;
    const auto& list = obstacles->Obstacles();
    for (size_t slot = 0; slot < list.size(); ++slot) {
        ObstacleBase* obstacle = list[slot].Get();
        RunnerLevelObjectTransform* placement = obstacle ? obstacle->RunnerLevelObjectTransform() : nullptr;
        if (!placement || !obstacle->gameObject().ActiveInHierarchy()) continue;
        // Beyond the look-ahead before its parts, which walk the obstacle's children.
        const float ahead = placement->roadDistance - fromDistance;
        if (ahead > lookAheadDistance) continue;
        const ObstacleParts& parts = PartsOf(*obstacle, slot);
        if (parts.ignored) continue;
        engine::Bounds bounds;
        if (!SweptBounds(parts.colliders, parts.patrol, parts.rotator, bounds)) continue;
        // Half the longer ground side, since the road may run along either axis. An obstacle stays
        // in view until the player is this far past its centre: with a side of 4 it is dropped
        // beyond 2.
        const float halfLength = std::max(bounds.Size().x, bounds.Size().z) * 0.5f;
        if (ahead < -halfLength) continue;
        const RoadPoint point = road->GetRoadPoint(placement->roadDistance, 0.f);
        if (point.RoadWidth <= 0.f) continue;
        const float halfRoad = point.RoadWidth * 0.5f;
        // Signed offset of the box's centre from the road's middle, in half widths: 2 to the right
        // on a road 8 wide gives 0.5.
        const float centre = glm::dot(bounds.center - point.Position, point.Right) / halfRoad;
        const engine::Vec3 extent = bounds.Size() * 0.5f;
        // The box is aligned to the world and not to the road, so both ground extents count by how
        // far the right vector leans to each axis. The span isn't clamped and may reach beyond -1
        // .. 1.
        const float half =
            (std::fabs(point.Right.x) * extent.x + std::fabs(point.Right.z) * extent.z) / halfRoad;
        spans.push_back({placement->roadDistance, centre - half, centre + half, parts.weight});
    }
    return spans;
}

void TrackScout::LookAtGates(RunnerLevel& level, float fromDistance, float lookAheadDistance,
                             const MainPlayerController& player, std::vector<Span>& spans) {
    MathGateManager* gates = level.GetManager<MathGateManager>();
    RoadManager* road = level.roadManager.Get();
    if (!gates || !road) return;
    for (const auto& handle : gates->MathGates()) {
        MathGate* gate = handle.Get();
        auto* placement = gate ? gate->GetComponent<RunnerLevelObjectTransform>() : nullptr;
        if (!placement || !gate->IsUsable() || !gate->gameObject().ActiveInHierarchy()) continue;
        const float ahead = placement->roadDistance - fromDistance;
        // A gate is a line to cross, so it is dropped as soon as it is behind, with no half length
        // as for obstacles.
        if (ahead < 0.f || ahead > lookAheadDistance) continue;
        const RoadPoint point = road->GetRoadPoint(placement->roadDistance, 0.f);
        if (point.RoadWidth <= 0.f) continue;
        const float halfRoad = point.RoadWidth * 0.5f;
        const float halfLane = gate->GateWidth * 0.5f / halfRoad;
        for (const auto& laneHandle : gate->MathGateSubs()) {
            const MathGateSub* lane = laneHandle.Get();
            // Hidden lanes give no span, so the bot doesn't act on an effect that isn't shown.
            const GameplayElementStat* stat = lane && !lane->IsHidden ? player.MathGateStat(*lane) : nullptr;
            if (!stat) continue;
            // What passing the lane now would change, as a share of the stat's percent window.
            const float window = std::max(stat->MaxPercent() - stat->MinPercent(), 1.f);
            // The window is at least 1, so this never divides by zero. A lane that adds 10 percent
            // to a stat with a window of 1000 gains 0.01, which becomes a weight of 0.5; from 20
            // percent on it is capped at 1.
            const float gain =
                (lane->ApplyOperation(stat->MathGatePercent()) - stat->MathGatePercent()) / window;
            const float weight = std::clamp(gain * 100.f * GateWeightPerWindowPercent, -1.f, 1.f);
            const float centre =
                glm::dot(lane->transform().Position() - point.Position, point.Right) / halfRoad;
            spans.push_back({placement->roadDistance, centre - halfLane, centre + halfLane, weight});
        }
    }
}
