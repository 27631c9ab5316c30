/*
 * Runs a smooth curve through control points and answers questions about it by fraction, by
 * distance and by nearest point. Points are stored in local space, while segments and tables are
 * in world space, so point edits and transform changes both mark the results dirty. Curve queries
 * go through Built, directly or by way of another query, and it rebuilds segments first and tables
 * second when needed. The fraction t gives each segment an equal share whatever its length; the
 * distance table converts between t and arc length.
 */
#include "engine/spline/Spline.h"

#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Shorter than this the spline has no length and answers with its first point.
constexpr float MinLength = 1e-6f;

// NaN reads as the start.
double ClampFraction(double t) {
    return t > 0.0 ? (t < 1.0 ? t : 1.0) : 0.0;
}

Vec3 TransformPoint(const Mat4& m, const Vec3& p) {
    return Vec3(m * Vec4(p, 1.f));
}

// Directions that must stay perpendicular to the surface go through the inverse transpose of the
// matrix that moves the points.
Vec3 TransformNormal(const Mat4& inverseOfPointMatrix, const Vec3& n) {
    // The argument is the inverse of the matrix used for the points: worldToLocal_ when going to
    // world space, localToWorld_ when coming back.
    return math::Normalize(glm::transpose(glm::mat3(inverseOfPointMatrix)) * n);
}

Vec3 AxisOrDefault(const Vec4& column, const Vec3& fallback) {
    const Vec3 axis = math::Normalize(Vec3(column));
    return axis == math::Zero ? fallback : axis;
}

// Keeps `forward` and turns `up` perpendicular to it; when up runs along forward, the owner's up
// stands in, and failing that any perpendicular.
void SetFrame(const Vec3& forward, const Vec3& up, const Vec3& ownerUp, SplineSample& s) {
    // With up (0, 1, 0) and forward (0, 0, 1), right comes out as (1, 0, 0). A zero result means
    // the two run parallel.
    Vec3 right = math::Normalize(glm::cross(up, forward));
    if (right == math::Zero) right = math::Normalize(glm::cross(ownerUp, forward));
    if (right == math::Zero) {
        right = math::Normalize(glm::cross(std::fabs(forward.y) < 0.9f ? math::Up : math::Forward, forward));
    }
    s.forward = forward;
    s.right = right;
    s.up = glm::cross(forward, right);
}

// Centripetal knot spacing: the square root of the chord.
float KnotSpan(const Vec3& a, const Vec3& b) {
    return std::sqrt(glm::length(b - a));
}

bool Apart(const Vec3& a, const Vec3& b) {
    return glm::length(b - a) > math::Epsilon;
}

// Stands in for the missing neighbour beyond `end`: the point after `inner` mirrored across the
// plane half-way between `end` and `inner`, so the end segment bends as much as the one next to
// it (an arc stays an arc) and a straight line stays straight. With nothing beyond, `inner`
// mirrored through `end`.
Vec3 PhantomPoint(const Vec3& end, const Vec3& inner, const Vec3* beyond) {
    // On a line with end 0, inner 1 and beyond 3, the mirror plane sits at 0.5 and the phantom
    // lands at -2, as far from end as beyond is from inner. Without beyond it would be -1.
    if (beyond == nullptr || !Apart(*beyond, inner)) return 2.f * end - inner;
    const Vec3 normal = math::Normalize(inner - end);
    return *beyond - 2.f * glm::dot(*beyond - 0.5f * (end + inner), normal) * normal;
}

}  // namespace

bool Spline::IsValidPoint(const SplinePoint& point, const char* action) {
    if (math::IsFinite(point.position) && math::IsFinite(point.up) && std::isfinite(point.size) &&
        point.size >= 0.f) {
        return true;
    }
    LogError("Spline: ", action,
             " refused a point with a non-finite position, up or size, or a negative size (", point.size,
             ")");
    return false;
}

bool Spline::IsValidIndex(int index, const char* action) const {
    if (index >= 0 && index < PointCount()) return true;
    LogError("Spline: ", action, " point index ", index, " is out of range (", PointCount(), " points)");
    return false;
}

void Spline::SetPoints(std::vector<SplinePoint> localPoints, std::string_view owner) {
    // Refused points are dropped and the rest close up, so later points can end up at lower
    // indices than in the list passed in.
    std::erase_if(localPoints, [](const SplinePoint& p) { return !IsValidPoint(p, "SetPoints"); });
    points_ = std::move(localPoints);
    MarkDirty();
    WarnAboutHazards(owner);
}

void Spline::WarnAboutHazards(std::string_view owner) const {
    int duplicates = 0;
    int zeroWidth = 0;
    size_t firstDuplicate = 0;
    size_t firstZeroWidth = 0;
    for (size_t i = 0; i < points_.size(); ++i) {
        if (i > 0 && !Apart(points_[i - 1].position, points_[i].position) && duplicates++ == 0)
            firstDuplicate = i;
        if (points_[i].size == 0.f && zeroWidth++ == 0) firstZeroWidth = i;
    }
    const std::string name = owner.empty() ? std::string() : Concat(" of \"", owner, "\"");
    if (duplicates > 0)
        LogWarning("Spline", name, ": ", duplicates,
                   " point(s) at the same place as the one before (first: point ", firstDuplicate,
                   "); the curve skips them");
    if (zeroWidth > 0)
        LogWarning("Spline", name, ": ", zeroWidth, " point(s) of zero width (first: point ", firstZeroWidth,
                   "); the road narrows to nothing there");
}

void Spline::AddPoint(const SplinePoint& localPoint) {
    if (!IsValidPoint(localPoint, "AddPoint")) return;
    points_.push_back(localPoint);
    MarkDirty();
}

SplinePoint Spline::GetPoint(int index) const {
    return IsValidIndex(index, "GetPoint") ? points_[static_cast<size_t>(index)] : SplinePoint{};
}

void Spline::SetPoint(int index, const SplinePoint& localPoint) {
    if (!IsValidIndex(index, "SetPoint") || !IsValidPoint(localPoint, "SetPoint")) return;
    points_[static_cast<size_t>(index)] = localPoint;
    MarkDirty();
}

void Spline::SetWorldTransform(const Mat4& localToWorld) {
    // Setting the same matrix again keeps the built tables, so a spline that has not moved costs
    // no rebuild.
    if (localToWorld == localToWorld_) return;
    const float det = glm::determinant(localToWorld);
    // The inverse is needed for normals and for world edits, so a matrix without one is refused
    // and the old one stays. The determinant grows with the cube of a uniform scale, so scales
    // below about 0.0001 are refused.
    if (!std::isfinite(det) || std::fabs(det) < 1e-12f) {
        LogError("Spline: refused a singular or non-finite world transform (determinant ", det, ")");
        return;
    }
    localToWorld_ = localToWorld;
    worldToLocal_ = glm::inverse(localToWorld);
    MarkDirty();
}

SplinePoint Spline::GetPointWorld(int index) const {
    if (!IsValidIndex(index, "GetPointWorld")) return {};
    const SplinePoint& local = points_[static_cast<size_t>(index)];
    // Size passes through unscaled here and in BuildSegments, so it is a width in world units
    // whatever the owner's scale.
    return {TransformPoint(localToWorld_, local.position), local.size,
            TransformNormal(worldToLocal_, local.up)};
}

void Spline::SetPointWorld(int index, const SplinePoint& worldPoint) {
    if (!IsValidIndex(index, "SetPointWorld") || !IsValidPoint(worldPoint, "SetPointWorld")) return;
    points_[static_cast<size_t>(index)] = {TransformPoint(worldToLocal_, worldPoint.position),
                                           worldPoint.size, TransformNormal(localToWorld_, worldPoint.up)};
    MarkDirty();
}

const Spline::Tables& Spline::Built() const {
    // BuildTables integrates over the segments, so the order is fixed. Both write to tables_ from
    // const methods, and a reference returned earlier shows the new contents after a rebuild.
    if (dirty_) {
        BuildSegments();
        BuildTables();
        dirty_ = false;
    }
    return tables_;
}

void Spline::BuildSegments() const {
    Tables& t = tables_;
    t.segments.clear();
    t.ownerUp = AxisOrDefault(localToWorld_[1], math::Up);
    const Vec3 ownerForward = AxisOrDefault(localToWorld_[2], math::Forward);

    const size_t n = points_.size();
    std::vector<Vec3> pos(n), up(n);
    for (size_t i = 0; i < n; ++i) {
        pos[i] = TransformPoint(localToWorld_, points_[i].position);
        up[i] = TransformNormal(worldToLocal_, points_[i].up);
        if (up[i] == math::Zero) up[i] = t.ownerUp;
    }

    // The answer for a spline without length: the first point, or the owner's origin with size 0
    // when there are no points, facing along the owner's forward axis.
    t.rest = {};
    t.rest.position = n > 0 ? pos[0] : TransformPoint(localToWorld_, math::Zero);
    t.rest.size = n > 0 ? points_[0].size : 0.f;
    SetFrame(ownerForward, n > 0 ? up[0] : t.ownerUp, t.ownerUp, t.rest);

    if (n < 2) return;
    t.segments.resize(n - 1);
    for (size_t i = 0; i + 1 < n; ++i) {
        const Vec3& p1 = pos[i];
        const Vec3& p2 = pos[i + 1];
        // A missing or coincident neighbour gets a phantom.
        const Vec3 p0 = i > 0 && Apart(pos[i - 1], p1)
                            ? pos[i - 1]
                            : PhantomPoint(p1, p2, i + 2 < n ? &pos[i + 2] : nullptr);
        const Vec3 p3 = i + 2 < n && Apart(pos[i + 2], p2)
                            ? pos[i + 2]
                            : PhantomPoint(p2, p1, i > 0 ? &pos[i - 1] : nullptr);
        // Coincident points keep zero tangents, which makes the segment stand still and avoids
        // dividing by a zero knot span. It still takes its share of t.
        Vec3 m1{0.f}, m2{0.f};
        if (Apart(p1, p2)) {
            const float d01 = KnotSpan(p0, p1), d12 = KnotSpan(p1, p2), d23 = KnotSpan(p2, p3);
            // Centripetal tangents rescaled to u from 0 to 1. For points at -4, 0, 1 and 2 on a
            // line the spans are 2, 1 and 1, and m1 = 1 + (4/2 - 5/3) = 1.33; a far neighbour
            // changes the slope only mildly.
            m1 = (p2 - p1) + d12 * ((p1 - p0) / d01 - (p2 - p0) / (d01 + d12));
            m2 = (p2 - p1) + d12 * ((p3 - p2) / d23 - (p3 - p1) / (d12 + d23));
        }
        Segment& s = t.segments[i];
        // Coefficients for rising powers of u, of a cubic that starts at p1 with slope m1 and ends
        // at p2 with slope m2; at u = 1 the four add up to p2.
        s.c0 = p1;
        s.c1 = m1;
        s.c2 = 3.f * (p2 - p1) - 2.f * m1 - m2;
        s.c3 = 2.f * (p1 - p2) + m1 + m2;
        s.up0 = up[i];
        s.up1 = up[i + 1];
        s.size0 = points_[i].size;
        s.size1 = points_[i + 1].size;
        s.chordForward = math::Normalize(p2 - p1);
    }
    // A segment of coincident points borrows its direction from the nearest segment that has one.
    Vec3 carried = math::Zero;
    // The first pass copies directions forward, the second fills what is left at the start from
    // the segments after it. Directions 0, A, 0, B become 0, A, A, B and then A, A, A, B; with
    // none at all, the owner's forward is used.
    for (Segment& s : t.segments) {
        if (s.chordForward == math::Zero) s.chordForward = carried;
        carried = s.chordForward;
    }
    carried = ownerForward;
    for (auto it = t.segments.rbegin(); it != t.segments.rend(); ++it) {
        if (it->chordForward == math::Zero) it->chordForward = carried;
        carried = it->chordForward;
    }
}

void Spline::BuildTables() const {
    Tables& t = tables_;
    const int segments = SegmentCount();
    const size_t intervals = static_cast<size_t>(segments) * SamplesPerSegment;
    t.distances.assign(intervals + (segments > 0 ? 1 : 0), 0.f);
    t.positions.assign(t.distances.size(), math::Zero);
    t.sliceStart.clear();
    t.sliceScale = 0.f;
    t.length = 0.f;
    if (segments == 0) return;

    // Three-point Gauss-Legendre over each interval: the speed is a smooth function there.
    const float node = std::sqrt(0.6f);
    const float step = 1.f / SamplesPerSegment;
    for (int si = 0; si < segments; ++si) {
        Segment& s = t.segments[static_cast<size_t>(si)];
        const size_t first = static_cast<size_t>(si) * SamplesPerSegment;
        for (int k = 0; k < SamplesPerSegment; ++k) {
            const float half = 0.5f * step;
            const float mid = (static_cast<float>(k) + 0.5f) * step;
            // The weights add up to 2, so half times the sum is the mean speed times the step: a
            // constant speed of 4 gives 4 * step.
            const float arc = half * (5.f / 9.f * glm::length(s.Derivative(mid - half * node)) +
                                      8.f / 9.f * glm::length(s.Derivative(mid)) +
                                      5.f / 9.f * glm::length(s.Derivative(mid + half * node)));
            t.positions[first + k] = s.Position(static_cast<float>(k) * step);
            t.distances[first + k + 1] = t.distances[first + k] + arc;
        }
        t.positions[first + SamplesPerSegment] = s.Position(1.f);

        Vec3 lo = t.positions[first], hi = lo;
        for (int k = 1; k <= SamplesPerSegment; ++k) {
            lo = glm::min(lo, t.positions[first + k]);
            hi = glm::max(hi, t.positions[first + k]);
        }
        // The sphere holds all samples of the segment and, being convex, the straight pieces
        // between them. Project depends on that to skip segments.
        s.boundsCentre = 0.5f * (lo + hi);
        s.boundsRadius = 0.f;
        for (int k = 0; k <= SamplesPerSegment; ++k) {
            s.boundsRadius = std::max(s.boundsRadius, glm::length(t.positions[first + k] - s.boundsCentre));
        }
    }

    const float length = t.distances.back();
    // Written as a negation so that a NaN length also counts as none; length stays 0 and queries
    // answer with rest.
    if (!(length > MinLength)) return;
    t.length = length;
    // Divides the length into equal slices and notes for each the interval its start falls in, so
    // DistanceToFraction can begin its search close by. With 40 intervals over length 20 the scale
    // is 2, and distance 7.3 looks in slice 14, which starts at 7.
    t.sliceScale = static_cast<float>(intervals) / length;
    t.sliceStart.resize(intervals);
    size_t i = 0;
    for (size_t slice = 0; slice < intervals; ++slice) {
        const float sliceDistance = static_cast<float>(slice) / t.sliceScale;
        while (i + 1 < intervals && t.distances[i + 1] < sliceDistance) ++i;
        t.sliceStart[slice] = static_cast<uint32_t>(i);
    }
}

// Reads tables_ directly, so the caller must have gone through Built. percent is left for the
// caller to fill.
SplineSample Spline::SampleSegment(int segment, float u) const {
    const Segment& g = tables_.segments[static_cast<size_t>(segment)];
    SplineSample s;
    s.position = g.Position(u);
    Vec3 forward = math::Normalize(g.Derivative(u));
    if (forward == math::Zero) forward = g.chordForward;
    // Ups pointing apart blend to nothing half-way; SetFrame falls back to the owner's up there.
    SetFrame(forward, math::Normalize(g.up0 + (g.up1 - g.up0) * u), tables_.ownerUp, s);
    s.size = g.size0 + (g.size1 - g.size0) * u;
    return s;
}

SplineSample Spline::Evaluate(double t) const {
    const Tables& b = Built();
    if (b.length == 0.f) return b.rest;
    t = ClampFraction(t);
    const double x = t * SegmentCount();
    // With 4 segments t = 0.6 gives x = 2.4: segment 2 at u 0.4. At t = 1 x is 4, and the clamp
    // makes that segment 3 at u 1.
    const int segment = std::min(static_cast<int>(x), SegmentCount() - 1);
    SplineSample s = SampleSegment(segment, static_cast<float>(x - segment));
    s.percent = t;
    return s;
}

Vec3 Spline::EvaluatePosition(double t) const {
    const Tables& b = Built();
    if (b.length == 0.f) return b.rest.position;
    const double x = ClampFraction(t) * SegmentCount();
    const int segment = std::min(static_cast<int>(x), SegmentCount() - 1);
    return b.segments[static_cast<size_t>(segment)].Position(static_cast<float>(x - segment));
}

float Spline::Length() const {
    return Built().length;
}

float Spline::CalculateLength(double fromT, double toT) const {
    return std::fabs(FractionToDistance(toT) - FractionToDistance(fromT));
}

float Spline::FractionToDistance(double t) const {
    const Tables& b = Built();
    if (b.length == 0.f) return 0.f;
    const size_t intervals = b.distances.size() - 1;
    const double x = ClampFraction(t) * static_cast<double>(intervals);
    const size_t i = std::min(static_cast<size_t>(x), intervals - 1);
    const float f = static_cast<float>(x - static_cast<double>(i));
    // Linear inside an interval: over 8 intervals t = 0.3 gives x = 2.4, so entry 2 plus 0.4 of
    // the gap to entry 3.
    return b.distances[i] + (b.distances[i + 1] - b.distances[i]) * f;
}

double Spline::DistanceToFraction(float distance) const {
    const Tables& b = Built();
    if (b.length == 0.f || !(distance > 0.f)) return 0.0;
    if (distance >= b.length) return 1.0;
    const size_t intervals = b.distances.size() - 1;
    // The slice only gives a starting interval; the loop walks on to the first one whose end
    // reaches distance. The clamp covers rounding near the far end.
    size_t i = b.sliceStart[std::min(static_cast<size_t>(distance * b.sliceScale), intervals - 1)];
    while (i + 1 < intervals && b.distances[i + 1] < distance) ++i;
    const float span = b.distances[i + 1] - b.distances[i];
    const double f = span > 0.f ? (distance - b.distances[i]) / span : 0.0;
    return ClampFraction((static_cast<double>(i) + f) / static_cast<double>(intervals));
}

double Spline::Travel(double fromT, float distance, Direction direction) const {
    if (!std::isfinite(distance)) {
        LogError("Spline: Travel was given a non-finite distance; staying at ", fromT);
        return ClampFraction(fromT);
    }
    const float start = FractionToDistance(fromT);
    // Reaching past an end stops there, through the clamping in DistanceToFraction: 8 backward
    // from distance 5 gives -3 and so 0. A negative distance travels the opposite way.
    return DistanceToFraction(direction == Direction::Forward ? start + distance : start - distance);
}

double Spline::Project(const Vec3& worldPoint) const {
    const Tables& b = Built();
    if (b.length == 0.f) return 0.0;
    if (!math::IsFinite(worldPoint)) {
        LogError("Spline: Project was given a non-finite point; answering the start");
        return 0.0;
    }
    const int segments = SegmentCount();

    // Coarse pass over the sample polyline, nearest bounding sphere first so that the others can
    // mostly be skipped by their bounds.
    float best = std::numeric_limits<float>::max();
    size_t bestInterval = 0;
    float bestAlong = 0.f;
    auto scan = [&](int si) {
        const size_t first = static_cast<size_t>(si) * SamplesPerSegment;
        for (size_t i = first; i < first + SamplesPerSegment; ++i) {
            const Vec3 a = b.positions[i];
            const Vec3 ab = b.positions[i + 1] - a;
            const float len2 = glm::dot(ab, ab);
            const float along = len2 > 0.f ? std::clamp(glm::dot(worldPoint - a, ab) / len2, 0.f, 1.f) : 0.f;
            const Vec3 d = a + ab * along - worldPoint;
            const float dist2 = glm::dot(d, d);
            if (dist2 < best) {
                best = dist2;
                bestInterval = i;
                bestAlong = along;
            }
        }
    };
    auto lowerBound = [&](int si) {
        const Segment& s = b.segments[static_cast<size_t>(si)];
        // No sample piece in the segment can be closer than this; for a point inside the sphere
        // the bound is 0.
        return std::max(0.f, glm::length(worldPoint - s.boundsCentre) - s.boundsRadius);
    };
    int nearest = 0;
    for (int si = 1; si < segments; ++si) {
        if (lowerBound(si) < lowerBound(nearest)) nearest = si;
    }
    scan(nearest);
    for (int si = 0; si < segments; ++si) {
        const float bound = lowerBound(si);
        if (si != nearest && bound * bound < best) scan(si);
    }

    // Refine on the curve itself with Newton steps on d/du |C(u) - p|^2, kept near the coarse hit.
    const int si = static_cast<int>(bestInterval / SamplesPerSegment);
    const int k = static_cast<int>(bestInterval % SamplesPerSegment);
    const Segment& s = b.segments[static_cast<size_t>(si)];
    const float step = 1.f / SamplesPerSegment;
    // The window reaches one interval to each side of the hit, since the curve's nearest point may
    // lie just past a sample; it stays inside the segment.
    const float lo = std::max(0.f, static_cast<float>(k - 1) * step);
    const float hi = std::min(1.f, static_cast<float>(k + 2) * step);
    const float coarseU = (static_cast<float>(k) + bestAlong) * step;
    float u = coarseU;
    for (int iteration = 0; iteration < 8; ++iteration) {
        const Vec3 offset = s.Position(u) - worldPoint;
        const Vec3 d1 = s.Derivative(u);
        const float slope = glm::dot(offset, d1);
        const float curvature = glm::dot(d1, d1) + glm::dot(offset, s.SecondDerivative(u));
        // Without positive curvature a Newton step could head for a farthest point, so the current
        // u is kept.
        if (!(curvature > 0.f)) break;
        const float next = std::clamp(u - slope / curvature, lo, hi);
        const bool settled = std::fabs(next - u) < 1e-7f;
        u = next;
        if (settled) break;
    }
    const Vec3 refined = s.Position(u) - worldPoint;
    const Vec3 coarse = s.Position(coarseU) - worldPoint;
    // Newton may settle on a worse spot, so the coarse hit wins if it is closer.
    if (glm::dot(coarse, coarse) < glm::dot(refined, refined)) u = coarseU;
    // Segment and u go back to the equal-share fraction Evaluate reads: segment 2 of 4 at 0.4
    // gives 0.6.
    return ClampFraction((si + static_cast<double>(u)) / segments);
}

}  // namespace engine
