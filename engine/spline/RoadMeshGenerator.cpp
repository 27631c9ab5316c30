/*
 * Samples a spline at even steps of arc length and builds the road's surface bands and side walls
 * from those samples. Rebuild fills rows_ once, then calls AppendGrid for each accepted band and
 * each wall; only the callback that turns a row and column into a vertex differs. AppendGrid
 * brings the world-space vertices into the spline's local space and appends to one shared mesh, so
 * rows_ must be complete before the first call.
 */
#include "engine/spline/RoadMeshGenerator.h"

#include "engine/core/Log.h"

namespace engine {
namespace {

// A setting that must be a positive number falls back to `fallback`, with a logged error.
float PositiveOr(float value, float fallback, const char* name) {
    if (std::isfinite(value) && value > 0.f) return value;
    LogError("RoadMeshGenerator: ", name, " ", value, " is not a positive number; using ", fallback);
    return fallback;
}

}  // namespace

template <class VertexFn>
void RoadMeshGenerator::AppendGrid(const Spline& spline, int columns, uint32_t submesh, VertexFn&& vertex) {
    if (mesh_.submeshes.size() <= submesh) mesh_.submeshes.resize(submesh + 1);
    const Mat4& toLocal = spline.InverseWorldTransform();
    // Points go through the inverse world matrix, so normals need the inverse transpose of that,
    // which is the transpose of the world matrix itself.
    const glm::mat3 normalToLocal = glm::transpose(glm::mat3(spline.WorldTransform()));
    // Indices count from the vertices already present, since all grids share the vertex arrays.
    const auto base = static_cast<uint32_t>(mesh_.positions.size());
    const auto stride = static_cast<uint32_t>(columns + 1);
    for (const Row& row : rows_) {
        for (int column = 0; column <= columns; ++column) {
            const Vertex v = vertex(row, column);
            mesh_.positions.push_back(Vec3(toLocal * Vec4(v.position, 1.f)));
            mesh_.normals.push_back(math::Normalize(normalToLocal * v.normal));
            mesh_.uvs.push_back(v.uv);
        }
    }
    std::vector<uint32_t>& triangles = mesh_.submeshes[submesh];
    for (uint32_t r = 0; r + 1 < rows_.size(); ++r) {
        for (uint32_t c = 0; c < static_cast<uint32_t>(columns); ++c) {
            // a and b are the same column in this row and the next. With 4 columns the stride is
            // 5, and the first cell gives (0, 5, 1) and (1, 5, 6), plus base.
            const uint32_t a = base + r * stride + c;
            const uint32_t b = a + stride;
            triangles.insert(triangles.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    }
}

void RoadMeshGenerator::Rebuild(const Spline& spline) {
    mesh_.Clear();
    rows_.clear();
    const float spacing = PositiveOr(rowSpacing, 1.f, "rowSpacing");
    const float vLength = PositiveOr(uvLength, 1.f, "uvLength");
    float depth = thickness;
    if (!std::isfinite(depth) || depth < 0.f) {
        LogError("RoadMeshGenerator: thickness ", thickness, " is not a number of zero or more; using 0");
        depth = 0.f;
    }
    const float length = spline.Length();
    if (length == 0.f) return;

    // Rounding up keeps rows no farther apart than spacing unless the cap applies: length 10.5 at
    // spacing 2 gives 6 intervals of 1.75. The cap is taken while still a float, because
    // converting a huge quotient to int would be undefined.
    int intervals = static_cast<int>(std::min(std::ceil(length / spacing), static_cast<float>(MaxRows - 1)));
    intervals = std::max(intervals, 1);
    if (intervals == MaxRows - 1) {
        LogWarning("RoadMeshGenerator: a ", length, " long road at rowSpacing ", spacing, " is cut to ",
                   MaxRows, " rows");
    }
    rows_.reserve(static_cast<size_t>(intervals) + 1);
    for (int r = 0; r <= intervals; ++r) {
        const float distance = length * static_cast<float>(r) / static_cast<float>(intervals);
        const SplineSample s = spline.EvaluateAtDistance(distance);
        rows_.push_back({s.position, s.right, s.up, 0.5f * s.size, distance});
    }

    // Worked on as a copy, so repairing a subdivision count leaves the caller's settings alone.
    std::vector<Channel> bands = channels;
    if (bands.empty()) bands.push_back({.subdivisions = crossSubdivisions});
    for (Channel& band : bands) {
        // Falling offsets would reverse the columns and turn the triangles to face down.
        if (!std::isfinite(band.fromOffset) || !std::isfinite(band.toOffset) ||
            !(band.fromOffset < band.toOffset) || band.materialIndex >= MaxMaterials) {
            LogError("RoadMeshGenerator: skipped a channel from offset ", band.fromOffset, " to ",
                     band.toOffset, " with material ", band.materialIndex,
                     " (offsets must rise, materials stay below ", MaxMaterials, ")");
            continue;
        }
        if (band.subdivisions < 1) {
            LogError("RoadMeshGenerator: a channel with ", band.subdivisions, " subdivisions gets 1");
            band.subdivisions = 1;
        }
        const float columns = static_cast<float>(band.subdivisions);
        AppendGrid(spline, band.subdivisions, band.materialIndex, [&](const Row& row, int column) {
            const float across = static_cast<float>(column) / columns;
            const float offset = band.fromOffset + (band.toOffset - band.fromOffset) * across;
            const float v = band.vMode == VMode::Distance ? row.distance / vLength : row.distance / length;
            return Vertex{row.centre + row.right * (offset * row.halfWidth), row.up, {across, v}};
        });
    }

    if (depth == 0.f) return;
    if (sideMaterialIndex >= MaxMaterials) {
        LogError("RoadMeshGenerator: side material ", sideMaterialIndex, " is out of range; no side walls");
        return;
    }
    // Each wall's columns run so that it faces outward: top to bottom on the right, bottom to top
    // on the left.
    for (const float side : {1.f, -1.f}) {
        AppendGrid(spline, 1, sideMaterialIndex, [&](const Row& row, int column) {
            const bool bottom = (column == 0) == (side < 0.f);
            const Vec3 edge = row.centre + row.right * (side * row.halfWidth);
            // The walls get their own vertices along the road's edge, because there the normal
            // points sideways instead of up.
            return Vertex{bottom ? edge - row.up * depth : edge,
                          row.right * side,
                          {static_cast<float>(column), row.distance / vLength}};
        });
    }
}

}  // namespace engine
