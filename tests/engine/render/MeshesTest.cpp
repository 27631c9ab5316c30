/*
 * Checks the built-in shapes, the sharing of equal meshes and the repair of bad mesh data. One
 * parameterised test runs over a table of shapes and examines their triangles for winding,
 * normals, index range, size and centring. The sharing tests compare mesh pointers, since equal
 * requests must return the same object. The validation tests feed in broken or empty data and look
 * at what the Mesh keeps, how often it reports and whether its version and bounds follow.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Meshes.h"

namespace engine {
namespace {

struct Shape {
    const char* name;
    // A plain function pointer carries no default arguments, so shapes that take parameters are
    // wrapped in lambdas without captures.
    MeshData (*make)();
    Vec3 size;  // expected bounds size
};

class MeshesTest : public ::testing::TestWithParam<Shape> {};

// Every triangle faces outward: the winding the renderer draws as front, cross(b - a, c - a) along
// the normals; normals have unit length; indices stay in range.
TEST_P(MeshesTest, ShapeIsWellFormedAndFacesOutward) {
    const Shape& shape = GetParam();
    const Mesh mesh(shape.make(), shape.name);
    const MeshData& d = mesh.Data();
    // These checks are fatal because the code below indexes positions and normals by the same
    // vertex number.
    ASSERT_FALSE(d.Empty());
    ASSERT_EQ(d.normals.size(), d.VertexCount());
    ASSERT_EQ(d.uvs.size(), d.VertexCount());
    for (const Vec3& n : d.normals) EXPECT_NEAR(glm::length(n), 1.f, 1e-4f) << shape.name;
    // For these convex shapes the centre of the bounds lies inside, so a triangle's outward side
    // is the one facing away from it.
    const Vec3 centre = mesh.LocalBounds().center;
    size_t checked = 0;
    for (const auto& tris : d.submeshes) {
        ASSERT_EQ(tris.size() % 3, 0u);
        for (size_t i = 0; i < tris.size(); i += 3) {
            ASSERT_LT(tris[i + 2], d.VertexCount());
            const Vec3 a = d.positions[tris[i]], b = d.positions[tris[i + 1]], c = d.positions[tris[i + 2]];
            // The cross product's length is twice the triangle's area and its direction is the
            // front side given by the winding.
            const Vec3 g = glm::cross(b - a, c - a);
            if (glm::length(g) < 1e-9f) continue;  // pole and cap-centre slivers
            const Vec3 mid = (a + b + c) / 3.f;
            // In a flat shape the centre lies in the plane of the triangles, so the dot product is
            // zero and cannot tell in from out. Only the check against the normals applies there.
            if (std::string(shape.name) != "quad" && std::string(shape.name) != "plane") {
                EXPECT_GT(glm::dot(g, mid - centre), 0.f)
                    << shape.name << " triangle " << i / 3 << " faces inward";
            }
            // Smooth normals may lean away from the face, so it is enough that they point to the
            // same side.
            EXPECT_GT(glm::dot(g, d.normals[tris[i]]), 0.f) << shape.name << " triangle " << i / 3;
            ++checked;
        }
    }
    // Guards against a shape whose triangles were all skipped as slivers, which would otherwise
    // pass unchecked.
    EXPECT_GT(checked, 0u);
    const Vec3 size = mesh.LocalBounds().Size();
    EXPECT_NEAR(size.x, shape.size.x, 1e-4f) << shape.name;
    EXPECT_NEAR(size.y, shape.size.y, 1e-4f) << shape.name;
    EXPECT_NEAR(size.z, shape.size.z, 1e-4f) << shape.name;
    EXPECT_NEAR(glm::length(centre), 0.f, 1e-4f) << shape.name << " is centred";
}

// The last argument names each run after its shape; gtest needs these names to be unique and made
// of letters, digits or underscores. The cube's expected size of 1.008 means that its pips stand
// out by 0.004 on either side.
INSTANTIATE_TEST_SUITE_P(
    Shapes, MeshesTest,
    ::testing::Values(Shape{"box", &Meshes::BoxData, Vec3(1.f)},
                      Shape{"roundedBox", [] { return Meshes::RoundedBoxData(Vec3(2.f, 1.f, 0.5f), 0.1f); },
                            Vec3(2.f, 1.f, 0.5f)},
                      Shape{"sphere", [] { return Meshes::SphereData(); }, Vec3(1.f)},
                      Shape{"cylinder", [] { return Meshes::CylinderData(); }, Vec3(1.f)},
                      Shape{"capsule", [] { return Meshes::CapsuleData(); }, Vec3(1.f, 2.f, 1.f)},
                      Shape{"quad", &Meshes::QuadData, Vec3(1.f, 1.f, 0.f)},
                      Shape{"plane", &Meshes::PlaneData, Vec3(1.f, 0.f, 1.f)},
                      // The cube's pips stand just proud of its faces; the others' corners reach further.
                      Shape{"d6", [] { return Meshes::DieData(6); }, Vec3(1.008f)},
                      Shape{"d12", [] { return Meshes::DieData(12); }, Vec3(1.175572f)},
                      Shape{"d20", [] { return Meshes::DieData(20); }, Vec3(1.070468f)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeshesSharing, SameShapeIsOneMesh) {
    EXPECT_EQ(Meshes::Box(), Meshes::Box());
    EXPECT_EQ(Meshes::ByName("sphere"), Meshes::Sphere());
    EXPECT_EQ(Meshes::RoundedBox(Vec3(1.f, 2.f, 3.f), 0.2f), Meshes::RoundedBox(Vec3(1.f, 2.f, 3.f), 0.2f));
    // The radius is part of what makes a rounded box the same shape, so 0.2 and 0.3 give two
    // meshes.
    EXPECT_NE(Meshes::RoundedBox(Vec3(1.f, 2.f, 3.f), 0.2f), Meshes::RoundedBox(Vec3(1.f, 2.f, 3.f), 0.3f));
    // An unknown name or an unsupported die gives null here; drawing a box instead is left to the
    // caller.
    EXPECT_EQ(Meshes::ByName("teapot"), nullptr);
    EXPECT_EQ(Meshes::ByName("d20"), Meshes::Die(20));
    EXPECT_EQ(Meshes::Die(8), nullptr);
    EXPECT_TRUE(Meshes::SizeIsBuiltIn("roundedBox"));
    EXPECT_FALSE(Meshes::SizeIsBuiltIn("box"));
}

TEST(MeshesSharing, RoundedBoxRadiusIsClampedToTheSmallestSide) {
    // A radius of 5 cannot fit a side of 0.2. It has to be cut down without changing the requested
    // outer size.
    const Mesh mesh(Meshes::RoundedBoxData(Vec3(1.f, 0.2f, 1.f), 5.f));
    EXPECT_NEAR(mesh.LocalBounds().Size().y, 0.2f, 1e-4f);
    EXPECT_NEAR(mesh.LocalBounds().Size().x, 1.f, 1e-4f);
}

TEST(MeshValidation, BadDataIsRepairedAndReported) {
    Log::SetQuiet(true);
    int errors = 0;
    const uint64_t sink =
        Log::AddSink([&](LogLevel level, std::string_view) { errors += level == LogLevel::Error; });
    MeshData d;
    d.positions = {{0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, {0.f, NAN, 1.f}};
    d.uvs = {{0.f, 0.f}};                   // wrong length
    // Seven indices: 0 1 2 is good, 0 1 7 points past the three vertices and the last 1 belongs to
    // no triangle. Only the first three survive.
    d.submeshes = {{0, 1, 2, 0, 1, 7, 1}};  // one bad index, a dangling index
    const Mesh mesh(std::move(d), "broken");
    // The sink refers to the local error count, so it has to go before the function returns.
    Log::RemoveSink(sink);
    Log::SetQuiet(false);
    // The whole point is reset, not just its NaN component: the valid z of 1 is lost too.
    EXPECT_EQ(mesh.Data().positions[2], Vec3(0.f));
    EXPECT_TRUE(mesh.Data().uvs.empty());
    EXPECT_EQ(mesh.Data().submeshes[0].size(), 3u);
    EXPECT_EQ(mesh.Data().normals.size(), 3u) << "missing normals are computed";
    // Missing normals are not an error: they are filled in without a report of their own.
    EXPECT_EQ(errors, 3);
}

TEST(MeshValidation, SetDataBumpsVersionAndBounds) {
    auto mesh = Meshes::FromData(Meshes::BoxData(), "box copy");
    const uint64_t v = mesh->Version();
    mesh->SetData(Meshes::SphereData(8, 4));
    EXPECT_GT(mesh->Version(), v);
    EXPECT_NEAR(mesh->LocalBounds().Size().x, 1.f, 1e-3f);
    // Empty data is accepted and must bring the bounds back to zero, not leave those of the
    // sphere.
    mesh->SetData(MeshData{});
    EXPECT_EQ(mesh->LocalBounds().Size(), Vec3(0.f));
}

}  // namespace
}  // namespace engine
