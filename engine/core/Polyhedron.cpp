/*
 * Builds the cube, dodecahedron and icosahedron from vertices and face normals, and works out how
 * to turn them. The constructor finds each face's corners, orders them, numbers opposite faces in
 * pairs and scales the solid to an inradius of 0.5. Each solid is built once, on first use, and
 * then shared. FaceToward tells which face points a given way under an orientation;
 * OrientationFacing goes the other way, using FaceUp to fix the spin about the face normal.
 */
#include "engine/core/Polyhedron.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float Phi = 1.6180339887f;

// The eight corners of the cube of side 2.
std::vector<Vec3> CubeCorners() {
    std::vector<Vec3> out;
    for (float x : {-1.f, 1.f})
        for (float y : {-1.f, 1.f})
            for (float z : {-1.f, 1.f}) out.emplace_back(x, y, z);
    return out;
}

// (0, ±a, ±b) and its two cyclic permutations.
std::vector<Vec3> CyclicPermutations(float a, float b) {
    std::vector<Vec3> out;
    for (float sa : {-1.f, 1.f})
        for (float sb : {-1.f, 1.f}) {
            out.emplace_back(0.f, sa * a, sb * b);
            out.emplace_back(sa * a, sb * b, 0.f);
            out.emplace_back(sb * b, 0.f, sa * a);
        }
    return out;
}

// Four sign pairs times three permutations give the 12 vertices.
std::vector<Vec3> IcosahedronVertices() {
    return CyclicPermutations(1.f, Phi);
}

// The 8 cube corners and 12 further points make 20 vertices, all at distance sqrt(3) from the
// centre, as 1/Phi² + Phi² = 3.
std::vector<Vec3> DodecahedronVertices() {
    std::vector<Vec3> out = CubeCorners();
    const std::vector<Vec3> more = CyclicPermutations(1.f / Phi, Phi);
    out.insert(out.end(), more.begin(), more.end());
    return out;
}

}  // namespace

// Expects a regular solid centred on the origin, with at least one vertex and with normals that
// come in opposite pairs. The normals may have any non-zero length.
Polyhedron::Polyhedron(std::vector<Vec3> vertices, const std::vector<Vec3>& faceNormals)
    : vertices_(std::move(vertices)) {
    std::vector<std::vector<uint32_t>> faces;
    std::vector<Vec3> normals;
    float inradius = 0.f;
    for (const Vec3& raw : faceNormals) {
        const Vec3 n = math::Normalize(raw);
        float furthest = -1e9f;
        for (const Vec3& v : vertices_) furthest = std::max(furthest, glm::dot(v, n));
        std::vector<uint32_t> face;
        Vec3 centre(0.f);
        // A face is the set of vertices furthest along its normal; the tolerance absorbs rounding.
        // For the cube's Up these are the four corners with y = 1.
        for (size_t i = 0; i < vertices_.size(); ++i)
            if (glm::dot(vertices_[i], n) > furthest - 1e-4f) {
                face.push_back(uint32_t(i));
                centre += vertices_[i];
            }
        centre /= float(face.size());
        // Counter-clockwise about the outward normal.
        const Vec3 u = math::Normalize(vertices_[face[0]] - centre);
        const Vec3 w = glm::cross(n, u);
        // Angle about the face centre in [0, 2 pi), measured from the first corner, with u and w
        // as the axes in the face's plane.
        const auto angle = [&](uint32_t i) {
            const Vec3 p = vertices_[i] - centre;
            const float a = std::atan2(glm::dot(p, w), glm::dot(p, u));
            return a < 0.f ? a + 2.f * 3.14159265f : a;
        };
        // The first corner stays out of the sort, since rounding could turn its zero angle into
        // almost a full turn. FaceUp relies on neighbouring corners being adjacent in this list.
        std::sort(face.begin() + 1, face.end(), [&](uint32_t a, uint32_t b) { return angle(a) < angle(b); });
        faces.push_back(std::move(face));
        normals.push_back(n);
        // All faces of a regular solid are equally far from the centre, so the last one's distance
        // serves for the whole.
        inradius = furthest;
    }

    // Number the faces so that opposite ones take places k and count - 1 - k.
    const size_t count = faces.size();
    faces_.resize(count);
    normals_.resize(count);
    std::vector<bool> placed(count, false);
    size_t next = 0;
    for (size_t i = 0; i < count; ++i) {
        // Already numbered as the partner of an earlier face.
        if (placed[i]) continue;
        size_t opposite = i;
        for (size_t j = 0; j < count; ++j)
            if (!placed[j] && j != i && glm::dot(normals[i], normals[j]) < -0.999f) opposite = j;
        placed[i] = placed[opposite] = true;
        // Corners and normals are stored at the same index, so one face number serves both lists.
        // For the cube, Up and Down get 0 and 5, Forward and Back 1 and 4, Right and Left 2 and 3.
        faces_[next] = faces[i];
        normals_[next] = normals[i];
        faces_[count - 1 - next] = faces[opposite];
        normals_[count - 1 - next] = normals[opposite];
        ++next;
    }

    // Puts opposite faces exactly 1 apart: the cube's corners go from ±1 to ±0.5. The normals are
    // unaffected by uniform scaling.
    for (Vec3& v : vertices_) v *= 0.5f / inradius;
}

const Polyhedron& Polyhedron::Cube() {
    static const Polyhedron cube(CubeCorners(),
                                 {math::Up, math::Forward, math::Right, math::Left, math::Back, math::Down});
    return cube;
}

// Each solid's faces point at the vertices of the other one (taken in the dual's orientation).
const Polyhedron& Polyhedron::Dodecahedron() {
    // The normals must match the vertices' orientation, or fewer corners would tie. Along (0, Phi,
    // 1), five vertices, among them (1, 1, 1) and (0, 1/Phi, Phi), share the dot product Phi + 1.
    static const Polyhedron dodecahedron(DodecahedronVertices(), CyclicPermutations(Phi, 1.f));
    return dodecahedron;
}

const Polyhedron& Polyhedron::Icosahedron() {
    // Eight corner directions and twelve more give the 20 normals. Along (1, 1, 1) lie the three
    // vertices (0, 1, Phi), (1, Phi, 0) and (Phi, 0, 1).
    std::vector<Vec3> faceNormals = CubeCorners();
    const std::vector<Vec3> more = CyclicPermutations(Phi, 1.f / Phi);
    faceNormals.insert(faceNormals.end(), more.begin(), more.end());
    static const Polyhedron icosahedron(IcosahedronVertices(), faceNormals);
    return icosahedron;
}

// The result points to a shared static solid, so the caller must not delete it; face counts other
// than 6, 12 and 20 give null.
const Polyhedron* Polyhedron::WithFaces(int faceCount) {
    switch (faceCount) {
        case 6:
            return &Cube();
        case 12:
            return &Dodecahedron();
        case 20:
            return &Icosahedron();
        default:
            return nullptr;
    }
}

// Returns a unit vector in the solid's own frame, lying in the face's plane.
Vec3 Polyhedron::FaceUp(size_t face) const {
    // Odd polygons point a corner up; even ones (the cube's squares) sit square, an edge up.
    const std::vector<uint32_t>& f = faces_[face];
    const Vec3 toward = f.size() % 2 == 1 ? vertices_[f[0]] : (vertices_[f[0]] + vertices_[f[1]]) * 0.5f;
    return math::Normalize(toward - FaceCentre(face));
}

size_t Polyhedron::FaceToward(const Quat& orientation, const Vec3& direction) const {
    const Quat q = math::Sanitize(orientation);
    size_t best = 0;
    float bestDot = -2.f;
    for (size_t i = 0; i < normals_.size(); ++i) {
        const float d = glm::dot(q * normals_[i], direction);
        // The strict comparison lets the lowest face number win a tie, so a zero direction gives
        // face 0. The direction's length does not affect the choice.
        if (d > bestDot) {
            bestDot = d;
            best = i;
        }
    }
    return best;
}

Quat Polyhedron::OrientationFacing(size_t face, const Vec3& direction, const Vec3& markerUp) const {
    Vec3 d = math::Normalize(direction);
    if (d == math::Zero) d = math::Up;
    // Only the part of markerUp across the direction can set the spin. If nothing is left, a world
    // axis that is not close to the direction replaces it.
    Vec3 t = math::Normalize(math::ProjectOnPlane(markerUp, d));
    if (t == math::Zero)
        t = math::Normalize(math::ProjectOnPlane(std::fabs(d.y) < 0.9f ? math::Up : math::Forward, d));
    const Vec3 n = normals_[face];
    const Vec3 u = FaceUp(face);
    const glm::mat3 from(u, n, glm::cross(u, n));
    const glm::mat3 to(t, d, glm::cross(t, d));
    // Both frames are orthonormal with the same handedness, so the transpose is the inverse and
    // the product is a pure rotation taking the face normal to d and the face's up to t.
    return glm::normalize(glm::quat_cast(to * glm::transpose(from)));
}

}  // namespace engine
