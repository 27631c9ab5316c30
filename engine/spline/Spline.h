#pragma once
// A smooth curve through control points carrying a width and an up direction: the centre line of a
// road or a conveyor belt. Plain geometry: the component that owns it hands it its transform, and
// every query answers in world space.
//
// The curve is a centripetal Catmull-Rom spline: it passes through every point, needs no hand-set
// tangents, and unlike the uniform kind it neither overshoots nor loops when neighbouring points are
// unevenly spaced (a stretched last point next to short segments). The missing neighbour at each
// end is a phantom mirrored from the inside, so an end segment bends like the one next to it (arcs
// stay round) and a two-point spline is a straight line travelled at constant speed.
//
// Fractions t in [0, 1] split evenly across the segments (segment i covers [i, i + 1] / segments).
// Arc length is tabulated when the spline is built; edits and a new transform take effect at the
// next query, and Rebuild() does that work at once.
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/spline/SplinePoint.h"
#include "engine/spline/SplineSample.h"

namespace engine {

class Spline {
public:
    enum class Direction { Forward, Backward };

    // Arc-length table resolution: distances come out within about 1e-5 of the length.
    static constexpr int SamplesPerSegment = 64;

    Spline() = default;
    explicit Spline(std::vector<SplinePoint> localPoints) { SetPoints(std::move(localPoints)); }

    // Control points in the owner's local space. A point with a non-finite field or a negative
    // size is refused with a logged error. A whole list is also checked for silent hazards, each
    // warned once naming `owner`: a point at the same place as the one before (the curve skips
    // it) and a point of zero width (the road narrows to nothing there).
    const std::vector<SplinePoint>& Points() const { return points_; }
    int PointCount() const { return static_cast<int>(points_.size()); }
    void SetPoints(std::vector<SplinePoint> localPoints, std::string_view owner = {});
    void AddPoint(const SplinePoint& localPoint);
    SplinePoint GetPoint(int index) const;
    void SetPoint(int index, const SplinePoint& localPoint);

    // The owner's local-to-world matrix. A singular or non-finite matrix is refused.
    void SetWorldTransform(const Mat4& localToWorld);
    const Mat4& WorldTransform() const { return localToWorld_; }
    const Mat4& InverseWorldTransform() const { return worldToLocal_; }
    // Points in world space; the size stays in world units either way.
    SplinePoint GetPointWorld(int index) const;
    void SetPointWorld(int index, const SplinePoint& worldPoint);

    void Rebuild() { Built(); }

    // t is clamped to [0, 1]. A spline with no length answers with its first point (or the
    // owner's origin when it has none), facing the owner's forward.
    SplineSample Evaluate(double t) const;
    SplineSample EvaluateAtDistance(float distance) const { return Evaluate(DistanceToFraction(distance)); }
    Vec3 EvaluatePosition(double t) const;

    float Length() const;
    // Arc length between two fractions, whichever order they come in.
    float CalculateLength(double fromT = 0.0, double toT = 1.0) const;
    double DistanceToFraction(float distance) const;  // distance clamped to [0, Length()]
    float FractionToDistance(double t) const;
    // Fraction reached by moving `distance` along the curve from `fromT`, clamped to [0, 1].
    double Travel(double fromT, float distance, Direction direction = Direction::Forward) const;

    // Fraction of the point on the curve nearest to `worldPoint` (the global nearest, not a local one).
    double Project(const Vec3& worldPoint) const;

private:
    // One cubic piece in world space: position(u) = c0 + u c1 + u^2 c2 + u^3 c3, u in [0, 1].
    struct Segment {
        Vec3 c0, c1, c2, c3;
        Vec3 up0, up1;
        float size0, size1;
        Vec3 chordForward;  // used where the curve's derivative vanishes
        Vec3 boundsCentre;
        float boundsRadius;
        Vec3 Position(float u) const { return c0 + u * (c1 + u * (c2 + u * c3)); }
        Vec3 Derivative(float u) const { return c1 + u * (2.f * c2 + u * 3.f * c3); }
        Vec3 SecondDerivative(float u) const { return 2.f * c2 + u * 6.f * c3; }
    };

    // Everything derived from the points and the transform; rebuilt lazily.
    struct Tables {
        std::vector<Segment> segments;
        std::vector<float> distances;  // arc length at fraction i / (distances.size() - 1)
        std::vector<Vec3> positions;   // curve position at the same fractions
        // For each equal slice of the length, the first table interval that reaches into it:
        // a distance lookup starts there and steps at most a few intervals.
        std::vector<uint32_t> sliceStart;
        float sliceScale = 0.f;  // slices per unit of length
        float length = 0.f;
        SplineSample rest;  // the answer of a spline with no length
        Vec3 ownerUp{0.f, 1.f, 0.f};
    };

    static bool IsValidPoint(const SplinePoint& point, const char* action);
    void WarnAboutHazards(std::string_view owner) const;
    bool IsValidIndex(int index, const char* action) const;
    void MarkDirty() { dirty_ = true; }
    void BuildSegments() const;
    void BuildTables() const;
    const Tables& Built() const;
    SplineSample SampleSegment(int segment, float u) const;
    int SegmentCount() const { return static_cast<int>(tables_.segments.size()); }

    std::vector<SplinePoint> points_;
    Mat4 localToWorld_{1.f};
    Mat4 worldToLocal_{1.f};

    mutable Tables tables_;
    mutable bool dirty_ = true;
};

}  // namespace engine
