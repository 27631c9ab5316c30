/*
 * Builds road meshes from splines and checks their size, shape, facing, texture coordinates and
 * coordinate space. Each test sets the generator's public fields, calls Rebuild with a spline and
 * then reads Mesh, which keeps the result of the last build. The vertex counts follow one scheme:
 * a row of vertices at regular distances along the road, repeated for each channel across it, plus
 * two vertices per row for each side wall. A shared helper checks index ranges and winding on the
 * more complex layouts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/spline/RoadMeshGenerator.h"

namespace {

using engine::MeshData;
using engine::RoadMeshGenerator;
using engine::Spline;
using engine::SplinePoint;
using engine::Vec3;
namespace math = engine::math;

// Runs along +z from the origin, so a vertex's z is its distance along the road and its x the
// offset across it.
Spline StraightRoad(float length, float width) {
    return Spline({{{0, 0, 0}, width, math::Up}, {{0, 0, length}, width, math::Up}});
}

// Climbs, turns, changes width and banks at the second point, so that winding mistakes hidden by a
// flat straight road show up.
Spline CurvedRoad() {
    return Spline({{{0, 0, 0}, 4.f, math::Up},
                   {{2, 1, 10}, 6.f, math::Normalize(Vec3{0.3f, 1.f, 0.f})},
                   {{10, 2, 16}, 5.f, math::Up},
                   {{20, 2, 14}, 4.f, math::Up}});
}

size_t TriangleCount(const MeshData& mesh) {
    size_t indices = 0;
    for (const auto& submesh : mesh.submeshes) indices += submesh.size();
    return indices / 3;
}

// Every triangle must face the way its vertices' normals point, and every index must be in range.
void ExpectTrianglesFaceTheirNormals(const MeshData& mesh) {
    // These fatal checks leave just this helper and not the calling test, but they stop the loops
    // from indexing past mismatched arrays.
    ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
    ASSERT_EQ(mesh.uvs.size(), mesh.positions.size());
    for (size_t s = 0; s < mesh.submeshes.size(); ++s) {
        const auto& indices = mesh.submeshes[s];
        ASSERT_EQ(indices.size() % 3, 0u);
        for (size_t i = 0; i < indices.size(); i += 3) {
            ASSERT_LT(std::max({indices[i], indices[i + 1], indices[i + 2]}), mesh.VertexCount());
            const Vec3 a = mesh.positions[indices[i]], b = mesh.positions[indices[i + 1]],
                       c = mesh.positions[indices[i + 2]];
            // The cross product follows the winding, and its length is twice the triangle's area.
            // The strict comparison therefore rejects a flipped triangle and also one with no
            // area.
            const Vec3 face = glm::cross(b - a, c - a);
            EXPECT_GT(glm::dot(face, mesh.normals[indices[i]]), 0.f)
                << "submesh " << s << ", triangle " << i / 3;
        }
    }
}

// Empty `channels` stand for one band over the full width, using `crossSubdivisions`. The position
// in `trianglesPerSubmesh` is the material index, so an unused index below a used one still needs
// a 0.
struct CountCase {
    const char* name;
    std::vector<RoadMeshGenerator::Channel> channels;
    float thickness;
    size_t vertices;
    std::vector<size_t> trianglesPerSubmesh;
};

class RoadMeshCounts : public testing::TestWithParam<CountCase> {};

// A 10-long road at one row per unit has 11 rows and 10 bands of quads along it.
TEST_P(RoadMeshCounts, MatchRowsAndSubdivisions) {
    const CountCase& c = GetParam();
    RoadMeshGenerator generator;
    generator.crossSubdivisions = 4;
    generator.channels = c.channels;
    generator.thickness = c.thickness;
    // Matters just for the case with a thickness, where the walls land in submesh 2 and leave
    // submesh 1 empty.
    generator.sideMaterialIndex = 2;
    generator.Rebuild(StraightRoad(10.f, 4.f));
    const MeshData& mesh = generator.Mesh();
    EXPECT_EQ(mesh.VertexCount(), c.vertices);
    ASSERT_EQ(mesh.submeshes.size(), c.trianglesPerSubmesh.size());
    for (size_t s = 0; s < mesh.submeshes.size(); ++s) {
        EXPECT_EQ(mesh.submeshes[s].size() / 3, c.trianglesPerSubmesh[s]) << "submesh " << s;
    }
    ExpectTrianglesFaceTheirNormals(mesh);
}

// One band with 4 subdivisions gives 10 * 4 * 2 = 80 triangles. Neighbouring channels don't share
// vertices, so the curbs and surface need 2 + 5 + 2 per row, not 7. Each wall adds 11 rows of 2
// vertices and 20 triangles.
INSTANTIATE_TEST_SUITE_P(
    Layouts, RoadMeshCounts,
    testing::Values(CountCase{"OneBand", {}, 0.f, 11u * 5u, {80}},
                    CountCase{"CurbsAndSurface",
                              {{-1.f, -0.8f, 1, 1}, {-0.8f, 0.8f, 4, 0}, {0.8f, 1.f, 1, 1}},
                              0.f,
                              11u * (2u + 5u + 2u),
                              {80, 40}},
                    CountCase{"WithSideWalls", {}, 0.5f, 11u * 5u + 2u * 11u * 2u, {80, 0, 40}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RoadMesh, RowsSpanTheRoadWidthAtEachPoint) {
    Spline spline({{{0, 0, 0}, 2.f, math::Up}, {{0, 0, 10}, 6.f, math::Up}});
    RoadMeshGenerator generator;
    generator.crossSubdivisions = 3;
    generator.rowSpacing = 2.5f;
    generator.Rebuild(spline);
    const MeshData& mesh = generator.Mesh();
    // 10 units at a spacing of 2.5 make 4 bands and 5 rows, and 3 subdivisions make 4 vertices per
    // row, with the left edge first.
    ASSERT_EQ(mesh.VertexCount(), 5u * 4u);
    for (size_t row = 0; row < 5; ++row) {
        const Vec3 left = mesh.positions[row * 4];
        const Vec3 right = mesh.positions[row * 4 + 3];
        const float expectedWidth = 2.f + static_cast<float>(row);  // size grows 1 per 2.5 units
        EXPECT_NEAR(glm::length(right - left), expectedWidth, 1e-4f) << "row " << row;
        EXPECT_NEAR(left.x, -0.5f * expectedWidth, 1e-4f) << "left edge on the left, row " << row;
        EXPECT_NEAR(left.z, 2.5f * static_cast<float>(row), 1e-4f);
        EXPECT_EQ(mesh.normals[row * 4], math::Up);
    }
}

TEST(RoadMesh, CurvedRoadWithEverythingFacesOutward) {
    RoadMeshGenerator generator;
    // Channel edges are in half widths from the centre, so these curbs lie outside the road
    // proper, out to 1.2 times its half width.
    generator.channels = {{-1.2f, -1.f, 1, 1}, {-1.f, 1.f, 6, 0}, {1.f, 1.2f, 1, 1}};
    generator.thickness = 0.3f;
    generator.rowSpacing = 0.5f;
    const Spline spline = CurvedRoad();
    generator.Rebuild(spline);
    ExpectTrianglesFaceTheirNormals(generator.Mesh());
    // Every vertex of the top surface lies on a cross-section: within half the width of the centre.
    for (const Vec3& p : generator.Mesh().positions) {
        const engine::SplineSample s = spline.Evaluate(spline.Project(p));
        // The thickness covers the walls' lower vertices. The extra 0.05 allows for a projection
        // that lands slightly off the vertex's own row on the curve.
        EXPECT_LE(glm::length(p - s.position), 0.5f * 1.2f * s.size + generator.thickness + 0.05f);
    }
}

TEST(RoadMesh, VRunsAlongTheRoadInEitherMode) {
    RoadMeshGenerator generator;
    generator.uvLength = 4.f;
    generator.channels = {{-1.f, 0.f, 2, 0, RoadMeshGenerator::VMode::Distance},
                          {0.f, 1.f, 2, 1, RoadMeshGenerator::VMode::Normalized}};
    generator.Rebuild(StraightRoad(20.f, 2.f));
    const MeshData& mesh = generator.Mesh();
    const size_t rows = 21, perRow = 3;
    ASSERT_EQ(mesh.VertexCount(), 2 * rows * perRow);
    for (size_t row = 0; row < rows; ++row) {
        const float distance = static_cast<float>(row);
        for (size_t column = 0; column < perRow; ++column) {
            const auto distanceMode = mesh.uvs[row * perRow + column];
            // Channels are stored one after the other, so the second starts after the first one's
            // 21 * 3 vertices.
            const auto normalizedMode = mesh.uvs[rows * perRow + row * perRow + column];
            // At row 8, the distance mode gives 8 / 4 = 2 texture repeats and the normalized mode
            // gives 8 / 20 = 0.4 of the road.
            EXPECT_NEAR(distanceMode.y, distance / 4.f, 1e-5f);
            EXPECT_NEAR(normalizedMode.y, distance / 20.f, 1e-5f);
            EXPECT_FLOAT_EQ(distanceMode.x, 0.5f * static_cast<float>(column));
        }
    }
}

TEST(RoadMesh, IsInTheSplineOwnersLocalSpace) {
    Spline spline = StraightRoad(10.f, 2.f);
    spline.SetWorldTransform(math::TRS({5, 1, 0}, math::Euler(0, 90, 0), Vec3{2.f}));
    RoadMeshGenerator generator;
    generator.crossSubdivisions = 1;
    generator.Rebuild(spline);
    const MeshData& mesh = generator.Mesh();
    // 20 world units long at one row per unit, in a local frame that doubles lengths.
    ASSERT_EQ(mesh.VertexCount(), 21u * 2u);
    // Rows are spaced in world units but stored in local ones, so the last row is at z = 10, not
    // 20. Otherwise the owner's transform would be applied twice.
    EXPECT_NEAR(mesh.positions.back().z, 10.f, 1e-4f);
    // The road is 2 world units wide, which is 1 local unit.
    EXPECT_NEAR(glm::length(mesh.positions[1] - mesh.positions[0]), 1.f, 1e-4f);
    EXPECT_NEAR(glm::length(mesh.normals[0] - math::Up), 0.f, 1e-5f);
}

TEST(RoadMesh, RebuildFollowsTheSplineAndEmptiesForNoLength) {
    Spline spline = StraightRoad(4.f, 2.f);
    RoadMeshGenerator generator;
    generator.crossSubdivisions = 1;
    generator.Rebuild(spline);
    EXPECT_EQ(generator.Mesh().VertexCount(), 5u * 2u);
    spline.SetPoint(1, {{0, 0, 8}, 2.f, math::Up});
    EXPECT_EQ(generator.Mesh().VertexCount(), 5u * 2u) << "the mesh changes only when rebuilt";
    generator.Rebuild(spline);
    EXPECT_EQ(generator.Mesh().VertexCount(), 9u * 2u);

    // No points, one point and two coincident points all have zero length. Rebuild must clear the
    // 18 vertices of the previous build rather than keep them.
    for (const Spline& empty : {Spline(), Spline({{{1, 0, 0}, 2.f, math::Up}}),
                                Spline({{{1, 0, 0}, 2.f, math::Up}, {{1, 0, 0}, 2.f, math::Up}})}) {
        generator.Rebuild(empty);
        EXPECT_TRUE(generator.Mesh().Empty());
        EXPECT_EQ(TriangleCount(generator.Mesh()), 0u);
    }
}

TEST(RoadMesh, BadSettingsAreReportedAndReplaced) {
    // The count covers the whole process, so just the difference says something about this test.
    const uint64_t errorsBefore = engine::Log::ErrorCount();
    engine::Log::SetQuiet(true);
    RoadMeshGenerator generator;
    generator.rowSpacing = 0.f;
    generator.uvLength = std::nanf("");
    generator.thickness = -1.f;
    generator.channels = {{0.5f, -0.5f, 2, 0}, {-1.f, 1.f, 0, 0}, {-1.f, 1.f, 1, 1000000}};
    generator.Rebuild(StraightRoad(3.f, 2.f));
    // Nothing between the two calls may return early, or the log would stay quiet for the tests
    // that follow.
    engine::Log::SetQuiet(false);
    // One error each for the spacing, the UV length and the thickness, and one for each channel:
    // reversed edges, zero subdivisions and an excessive material index.
    EXPECT_EQ(engine::Log::ErrorCount() - errorsBefore, 6u);
    // Only the second channel survives, with one subdivision, at the fallback spacing of 1.
    const MeshData& mesh = generator.Mesh();
    // 3 units at spacing 1 give 4 rows of 2 vertices and 3 bands of 2 triangles.
    EXPECT_EQ(mesh.VertexCount(), 4u * 2u);
    EXPECT_EQ(TriangleCount(mesh), 6u);
    // The refused channel's material index must not size the submesh list.
    EXPECT_EQ(mesh.submeshes.size(), 1u);
    EXPECT_NEAR(mesh.uvs.back().y, 3.f, 1e-5f);
}

}  // namespace
