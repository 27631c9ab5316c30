/*
 * Places the road segments end to end and converts between chain distances and distances on a
 * segment. Initialisation collects the children, wires and initialises each one, places them, ends
 * their layout and caches the total length. A later rebuild of one segment comes back through
 * Road_OnRoadRebuilt(), which places the whole chain again before telling listeners. Lookups walk
 * roads_ in order, subtracting or summing lengths and skipping handles that have gone null.
 */
#include "game/runner/RoadManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "game/runner/EndingAreaBase.h"

void RoadManager::OnInitialize() {
    GetRoadsFromTransform();
    if (roads_.empty()) engine::LogWarning("Road manager \"", gameObject().Path(), "\" has no road segments");
    const engine::Handle<RoadManager> self(this);
    // All segments enter layout before the first one initialises, because a rebuild inside the
    // loop below repositions every segment, including those not yet initialised.
    for (const auto& road : roads_) road->BeginLayout();
    for (size_t i = 0; i < roads_.size(); ++i) {
        RoadBase* road = roads_[i].Get();
        // Attached before the segment initialises: one that rebuilds itself while initialising
        // (the pre-ending road sizes itself) already re-chains the whole road.
        road->OnRoadRebuilt.Subscribe(this, &RoadManager::Road_OnRoadRebuilt);
        // Captures a handle rather than `this`, so a segment that asks after the manager is gone
        // gets 0.
        road->OnNetRoadDistanceRequested = [self](const RoadPoint& point) {
            RoadManager* manager = self.Get();
            return manager ? manager->Road_OnNetRoadDistanceRequested(point) : 0.f;
        };
        road->Initialize();
        road->SetNextRoad(i + 1 < roads_.size() ? roads_[i + 1].Get() : nullptr);
    }
    // Levels are written by hand, not laid out in an editor: the chain is placed here.
    PositionRoads();
    for (const auto& road : roads_)
        if (road) road->EndLayout();
    _totalRoadLength = CalculateTotalRoadLength();
}

void RoadManager::OnLevelRefresh(::RunnerLevel&) {
    GetRoadsFromTransform();
    PositionRoads();
}

void RoadManager::OnDestroy() {
    OnRoadRebuilt.Clear();
}

void RoadManager::GetRoadsFromTransform() {
    roads_.clear();
    for (engine::Transform* child : transform().Children()) {
        RoadBase* road = child->gameObject().GetComponent<RoadBase>();
        if (!road || std::find(roads_.begin(), roads_.end(), road) != roads_.end()) continue;
        roads_.emplace_back(road);
        // Both special roads are kept once found, so a rescan does not replace a live one. The
        // segment taken as the ending is not also tested as the pre-ending road.
        if (!endingRoad_) {
            if (auto* ending = dynamic_cast<EndingAreaBase*>(road)) {
                endingRoad_ = ending;
                continue;
            }
        }
        if (!preEndingRoad_ && road->IsPreEndingRoad()) preEndingRoad_ = road;
    }
}

void RoadManager::PositionRoads() {
    engine::Vec3 position{0.f};
    engine::Quat rotation = engine::math::Identity;
    for (const auto& handle : roads_) {
        RoadBase* road = handle.Get();
        if (!road) continue;
        road->transform().SetPositionAndRotation(position, rotation);
        road->OnRunnerLevelCreate();
        // Read only after the segment has its pose and OnRunnerLevelCreate() has run, since this
        // exit becomes the next segment's entry pose.
        const RoadPoint exit = road->GetExitPoint();
        position = exit.Position;
        rotation = exit.Rotation;
    }
}

float RoadManager::CalculateTotalRoadLength() const {
    float total = 0.f;
    for (const auto& handle : roads_)
        if (RoadBase* road = handle.Get()) total += road->GetLength(0.f);
    return total;
}

float RoadManager::TotalRoadLength() const {
    if (engine::math::Approximately(_totalRoadLength, 0.f)) _totalRoadLength = CalculateTotalRoadLength();
    return _totalRoadLength;
}

RoadPoint RoadManager::GetRoadPoint(float distance, float offset) const {
    distance = std::fabs(distance);
    RoadBase* last = nullptr;
    float lastLength = 0.f;
    for (const auto& handle : roads_) {
        RoadBase* road = handle.Get();
        if (!road) continue;
        const float length = road->GetLength(offset);
        // With segments of 30 and 20, distance 35 gives 5 on the second and exactly 30 gives its
        // start; 60 runs out of segments and gives the second at 20.
        if (distance < length) return road->GetPoint(distance, offset);
        distance -= length;
        last = road;
        lastLength = length;
    }
    return last ? last->GetPoint(lastLength, offset) : RoadPoint();
}

bool RoadManager::GetStartEndDistanceForRoad(const RoadBase* roadToCheck, float& startDistance,
                                             float& endDistance) const {
    float sum = 0.f;
    for (const auto& handle : roads_) {
        RoadBase* road = handle.Get();
        if (!road) continue;
        const float length = road->GetLength(0.f);
        if (road == roadToCheck) {
            startDistance = sum;
            endDistance = sum + length;
            return true;
        }
        sum += length;
    }
    startDistance = endDistance = 0.f;
    return false;
}

void RoadManager::Road_OnRoadRebuilt() {
    PositionRoads();
    // Takes the cached field, not TotalRoadLength(), so a rebuild before the first total is cached
    // reports a previous length of 0.
    _previousTotalRoadLength = _totalRoadLength;
    _totalRoadLength = CalculateTotalRoadLength();
    OnRoadRebuilt.Raise(_previousTotalRoadLength, _totalRoadLength);
}

float RoadManager::Road_OnNetRoadDistanceRequested(const RoadPoint& roadPoint) const {
    float sum = 0.f;
    for (const auto& handle : roads_) {
        RoadBase* road = handle.Get();
        if (!road) continue;
        if (road == roadPoint.Road) return sum + roadPoint.SplineDistance;
        sum += road->GetLength(0.f);
    }
    // A point whose road is not in the chain gets the length of the whole chain.
    return sum;
}
