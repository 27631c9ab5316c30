#pragma once
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/spline/RoadMeshGenerator.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplinePoint.h"
#include "game/runner/RoadBase.h"

// A road segment along a spline, with a generated surface that is drawn (a MeshRenderer on the same
// object) and stood on (a MeshCollider on the same object). The spline's point sizes are the width.
class GenericSplineRoad : public RoadBase {
public:
    // Control points in the segment's local space, as written in the level; copied into
    // `roadSpline` when the object is created.
    std::vector<engine::SplinePoint> splinePoints;
    // Surface settings.
    float rowSpacing = 1.f;
    int crossSubdivisions = 2;
    float thickness = 0.3f;

    template <class V>
    void Reflect(V& v) {
        v("splinePoints", splinePoints);
        v("rowSpacing", rowSpacing, engine::FieldMarks::Ranged(0.05f, 100.f));
        v("crossSubdivisions", crossSubdivisions);
        v("thickness", thickness);
    }

    engine::Spline roadSpline;

    engine::RoadMeshGenerator& RoadSplineMesh() { return roadSplineMesh_; }

    // Rebuilds the spline for the segment's pose, its surface, and the entry and exit points; during
    // the road manager's layout the surface waits for the final pose.
    void RefreshMesh();

    void OnInitialize() override;
    void OnRunnerLevelCreate() override;
    RoadPoint GetEntryPoint() const override { return _entryPoint; }
    RoadPoint GetExitPoint() const override { return _exitPoint; }
    RoadPoint GetPoint(float distance, float offset) const override;
    RoadPoint GetClosestPoint(const engine::Vec3& position) const override;
    float GetLength(float offset) const override;
    void OnRoadRebuild() override;

protected:
    void Awake() override;
    void OnLayoutEnded() override;

private:
    void RebuildSurface();
    RoadPoint MakePoint(const engine::SplineSample& sample, float distance,
                        const engine::Vec3& position) const;
    void UploadSurface();

    engine::RoadMeshGenerator roadSplineMesh_;
    RoadPoint _entryPoint;
    RoadPoint _exitPoint;
    mutable float _roadDistance = 0.f;
    bool reportedShortSpline_ = false;
    bool surfaceStale_ = false;
};
