/*
 * Checks the geometry of the three dice solids and how they are read. The parameterised tests run
 * once per solid and walk over its faces: first the shape itself, then which face an orientation
 * shows upward, then the reverse, the orientation that turns a chosen face and its marker a chosen
 * way. The final test covers the lookup by face count and the zero quaternion.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Polyhedron.h"
#include "support/VectorExpect.h"

namespace engine {
namespace {

struct Solid {
    int faces;
    size_t cornersPerFace;
};

class PolyhedronTest : public ::testing::TestWithParam<Solid> {
protected:
    // The lookup returns null for a count without a solid, so the suite may only be given counts
    // that exist. A parameter of 8 would dereference null.
    const Polyhedron& solid() const { return *Polyhedron::WithFaces(GetParam().faces); }
};

TEST_P(PolyhedronTest, FacesAreRegularConvexAndOppositePairsSumToSidesPlusOne) {
    const Polyhedron& p = solid();
    ASSERT_EQ(p.FaceCount(), size_t(GetParam().faces));
    for (size_t f = 0; f < p.FaceCount(); ++f) {
        EXPECT_EQ(p.Face(f).size(), GetParam().cornersPerFace) << "face " << f;
        EXPECT_NEAR(glm::length(p.FaceNormal(f)), 1.f, 1e-5f);
        // Each corner lies in the plane 0.5 from the centre along the normal, so opposite faces
        // are 1 apart.
        for (uint32_t v : p.Face(f))
            EXPECT_NEAR(glm::dot(p.Vertices()[v], p.FaceNormal(f)), 0.5f, 1e-4f) << "face " << f;
        for (const Vec3& v : p.Vertices())
            EXPECT_LE(glm::dot(v, p.FaceNormal(f)), 0.5f + 1e-4f) << "a vertex lies outside face " << f;
        // Face f and face count - 1 - f are opposite. Numbering them from 1, faces 0 and 5 of the
        // cube carry 1 and 6, which add up to 7.
        testsupport::ExpectNear(p.FaceNormal(p.FaceCount() - 1 - f), -p.FaceNormal(f), 1e-5f,
                                "face " + std::to_string(f) + " and its opposite");
        EXPECT_NEAR(glm::dot(p.FaceUp(f), p.FaceNormal(f)), 0.f, 1e-5f) << "marker up lies in the face";
        // The corners go round the face in order: every turn from one edge to the next is the same way.
        const auto& corners = p.Face(f);
        for (size_t k = 0; k < corners.size(); ++k) {
            const Vec3& a = p.Vertices()[corners[k]];
            const Vec3& b = p.Vertices()[corners[(k + 1) % corners.size()]];
            const Vec3& c = p.Vertices()[corners[(k + 2) % corners.size()]];
            // The cross product of two successive edges points along the outward normal when the
            // corners turn the right way. The bound above zero also rejects three corners in one
            // line.
            EXPECT_GT(glm::dot(glm::cross(b - a, c - b), p.FaceNormal(f)), 1e-4f)
                << "face " << f << " corner " << k;
        }
    }
}

// A die at rest on any face, turned any way about the vertical and jostled a little, reads that
// face as the upward one.
TEST_P(PolyhedronTest, EveryFaceReadsUpInEveryRestingOrientation) {
    const Polyhedron& p = solid();
    for (size_t f = 0; f < p.FaceCount(); ++f) {
        for (float yaw = 0.f; yaw < 360.f; yaw += 30.f) {
            // The right-hand factor acts first: it brings the face up, and the yaw about the
            // vertical then leaves it up.
            const Quat resting = math::AngleAxis(yaw, math::Up) * p.OrientationFacing(f);
            EXPECT_EQ(p.FaceToward(resting), f) << "face " << f << " yaw " << yaw;
            for (const Vec3& axis : {math::Right, math::Forward, Vec3(1.f, 0.f, 1.f)}) {
                // Eight degrees is well inside the margin: on the icosahedron neighbouring normals
                // are about 42 degrees apart, so the reading changes only near 21.
                EXPECT_EQ(p.FaceToward(math::AngleAxis(8.f, axis) * resting), f)
                    << "face " << f << " tilted about " << axis.x << "," << axis.z;
            }
        }
    }
}

TEST_P(PolyhedronTest, OrientationFacingTurnsTheFaceAndItsMarkerWhereAsked) {
    const Polyhedron& p = solid();
    const Vec3 toward = math::Normalize(Vec3(0.3f, -0.2f, -1.f));
    const Vec3 markerUp = math::Up;
    for (size_t f = 0; f < p.FaceCount(); ++f) {
        const Quat q = p.OrientationFacing(f, toward, markerUp);
        testsupport::ExpectNear(q * p.FaceNormal(f), toward, 1e-4f, "face " + std::to_string(f));
        // The marker lies in the face, and the face looks slightly downward, so the marker cannot
        // point straight up. The best possible value here is about 0.98.
        EXPECT_GT(glm::dot(q * p.FaceUp(f), markerUp), 0.9f) << "face " << f << " reads upright";
        EXPECT_EQ(p.FaceToward(q, toward), f);
    }
}

// The second number is the corners per face: squares, pentagons and triangles.
INSTANTIATE_TEST_SUITE_P(Dice, PolyhedronTest, ::testing::Values(Solid{6, 4}, Solid{12, 5}, Solid{20, 3}),
                         [](const auto& info) { return "d" + std::to_string(info.param.faces); });

TEST(PolyhedronLookup, OnlyTheThreeDiceExistAndAZeroOrientationIsNoTurn) {
    EXPECT_EQ(Polyhedron::WithFaces(6), &Polyhedron::Cube());
    EXPECT_EQ(Polyhedron::WithFaces(12), &Polyhedron::Dodecahedron());
    EXPECT_EQ(Polyhedron::WithFaces(20), &Polyhedron::Icosahedron());
    EXPECT_EQ(Polyhedron::WithFaces(8), nullptr);
    const Polyhedron& cube = Polyhedron::Cube();
    EXPECT_EQ(cube.FaceToward(Quat(0.f, 0.f, 0.f, 0.f)), cube.FaceToward(math::Identity));
}

}  // namespace
}  // namespace engine
