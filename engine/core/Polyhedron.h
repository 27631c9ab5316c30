#pragma once
// A convex polyhedron with numbered faces: the shape of a die. Faces are numbered so that face k and
// face FaceCount() - 1 - k lie opposite each other (a die's opposite values sum to sides + 1). The
// solids are scaled so that every face lies 0.5 from the centre: any of them resting on a face
// stands 1 high.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Polyhedron {
public:
    // Cube (6 faces), dodecahedron (12) and icosahedron (20). Built once and shared.
    static const Polyhedron& Cube();
    static const Polyhedron& Dodecahedron();
    static const Polyhedron& Icosahedron();
    // The solid with that many faces (6, 12 or 20); nullptr for any other count.
    static const Polyhedron* WithFaces(int faceCount);

    size_t FaceCount() const { return faces_.size(); }
    const std::vector<Vec3>& Vertices() const { return vertices_; }
    // Vertex indices of a face, counter-clockwise seen from outside.
    const std::vector<uint32_t>& Face(size_t face) const { return faces_[face]; }
    // Outward unit normal and centre of a face, in the solid's own space.
    const Vec3& FaceNormal(size_t face) const { return normals_[face]; }
    Vec3 FaceCentre(size_t face) const { return normals_[face] * 0.5f; }
    // A unit direction in the face's plane toward its first vertex: "up" for a marker on the face.
    Vec3 FaceUp(size_t face) const;

    // The face whose outward normal, turned by `orientation`, points most nearly along `direction`
    // (the upward face for the world's up).
    size_t FaceToward(const Quat& orientation, const Vec3& direction = math::Up) const;
    // The orientation that turns `face` to point exactly along `direction`, with the face's marker
    // up as close to `markerUp` as the face allows.
    Quat OrientationFacing(size_t face, const Vec3& direction = math::Up,
                           const Vec3& markerUp = math::Forward) const;

private:
    // Faces are the vertices lying furthest along each of `faceNormals`.
    Polyhedron(std::vector<Vec3> vertices, const std::vector<Vec3>& faceNormals);

    std::vector<Vec3> vertices_;
    std::vector<std::vector<uint32_t>> faces_;
    std::vector<Vec3> normals_;
};

}  // namespace engine
