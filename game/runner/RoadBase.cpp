/*
 * Fixes the order around a segment's hooks: the initialised flag is set after its hook, while the
 * layout flag drops first, so OnLayoutEnded() already reads IsLayingOut() as false.
 */
#include "game/runner/RoadBase.h"

void RoadBase::Initialize() {
    OnInitialize();
    isInitialized_ = true;
}

void RoadBase::EndLayout() {
    layingOut_ = false;
    OnLayoutEnded();
}

void RoadBase::RoadRebuild() {
    OnRoadRebuild();
    OnRoadRebuilt.Raise();
}

std::optional<float> RoadBase::NetRoadDistanceRequest(const RoadPoint& roadPoint) const {
    if (!OnNetRoadDistanceRequested) return std::nullopt;
    return OnNetRoadDistanceRequested(roadPoint);
}

void RoadBase::OnDestroy() {
    OnRoadRebuilt.Clear();
    OnNetRoadDistanceRequested = nullptr;
}
