/*
 * Turns a list of control points into a road segment that can be queried by distance, offset or
 * nearest position. Each refresh gives the spline the object's current transform, rebuilds it and
 * stores new entry and exit points, while the drawn and collision mesh may wait until the layout
 * ends. The length is measured on first need and cached, and the point queries build their answers
 * through MakePoint.
 */
#include "game/runner/GenericSplineRoad.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"

void GenericSplineRoad::Awake() {
    roadSpline.SetPoints(splinePoints, gameObject().Path());
}

void GenericSplineRoad::OnInitialize() {
    RefreshMesh();
}

void GenericSplineRoad::OnRunnerLevelCreate() {
    RefreshMesh();
}

void GenericSplineRoad::RefreshMesh() {
    if (roadSpline.PointCount() < 2 && !reportedShortSpline_) {
        engine::LogError("Road \"", gameObject().Path(), "\": its spline has ", roadSpline.PointCount(),
                         " point(s), at least two are needed; the segment has no length");
        reportedShortSpline_ = true;
    }
    // The transform goes in before the rebuild, and the samples below are read after it, so the
    // entry and exit points match the segment's present pose.
    roadSpline.SetWorldTransform(transform().LocalToWorldMatrix());
    roadSpline.Rebuild();
    if (IsLayingOut())
        surfaceStale_ = true;
    else
        RebuildSurface();

    const float length = GetLength(0.f);
    const engine::SplineSample entry = roadSpline.Evaluate(0.0);
    const engine::SplineSample exit = roadSpline.Evaluate(1.0);
    _entryPoint = MakePoint(entry, 0.f, entry.position);
    _exitPoint = MakePoint(exit, length, exit.position);
}

void GenericSplineRoad::OnLayoutEnded() {
    // Segments that were not refreshed during the layout keep the surface they have.
    if (surfaceStale_) RebuildSurface();
}

void GenericSplineRoad::RebuildSurface() {
    surfaceStale_ = false;
    roadSplineMesh_.rowSpacing = rowSpacing;
    roadSplineMesh_.crossSubdivisions = crossSubdivisions;
    roadSplineMesh_.thickness = thickness;
    roadSplineMesh_.Rebuild(roadSpline);
    UploadSurface();
}

void GenericSplineRoad::UploadSurface() {
    if (auto* renderer = GetComponent<engine::MeshRenderer>())
        renderer->SetMesh(engine::Meshes::FromData(roadSplineMesh_.Mesh(), gameObject().Name()));
    // The collider gets its own copy of the mesh data, so a later rebuild of the generator does
    // not change it underneath.
    if (auto* collider = GetComponent<engine::MeshCollider>())
        collider->SetMesh(std::make_shared<const engine::MeshData>(roadSplineMesh_.Mesh()));
}

RoadPoint GenericSplineRoad::MakePoint(const engine::SplineSample& sample, float distance,
                                       const engine::Vec3& position) const {
    // A point names its segment for callers that act on it; segments are never const objects.
    return RoadPoint(const_cast<GenericSplineRoad*>(this), distance, sample.percent, position, sample.forward,
                     sample.size, -1.f, 1.f);
}

RoadPoint GenericSplineRoad::GetPoint(float distance, float offset) const {
    if (GetLength(offset) <= engine::math::Tiny) return GetEntryPoint();
    const engine::SplineSample sample = roadSpline.EvaluateAtDistance(distance);
    // The offset counts in half widths: at size 8, an offset of 0.5 lands 2 to the right and 1
    // lands on the edge, 4 away.
    return MakePoint(sample, distance, sample.position + sample.right * (offset * sample.size * 0.5f));
}

RoadPoint GenericSplineRoad::GetClosestPoint(const engine::Vec3& position) const {
    const double t = roadSpline.Project(position);
    const engine::SplineSample sample = roadSpline.Evaluate(t);
    return MakePoint(sample, roadSpline.FractionToDistance(t), sample.position);
}

float GenericSplineRoad::GetLength(float) const {
    // A cached length stays in use until OnRoadRebuild measures again; a length of about zero is
    // measured on every call.
    if (_roadDistance > engine::math::Tiny) return _roadDistance;
    _roadDistance = roadSpline.CalculateLength(0.0, 1.0);
    return _roadDistance;
}

void GenericSplineRoad::OnRoadRebuild() {
    _roadDistance = roadSpline.CalculateLength(0.0, 1.0);
}
