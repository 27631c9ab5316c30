#pragma once
// Procedural meshes: the art of the game is made of these. Each shape with the same parameters is
// made once and shared, so renderers of one shape draw in one instanced batch. Unit shapes are
// centred on the origin with size 1 (sphere and cylinder diameter 1, cylinder height 1; capsule
// height 2, radius 0.5, along y). Vertex colours darken faces toward the bottom for cheap ambient
// occlusion.
#include <string_view>

#include "engine/core/MeshData.h"
#include "engine/render/Mesh.h"

namespace engine {

class Meshes {
public:
    static MeshHandle Box();
    // A box of the given size with edges rounded by `radius` (clamped to half the smallest side).
    static MeshHandle RoundedBox(const Vec3& size = Vec3(1.f), float radius = 0.1f);
    static MeshHandle Sphere();
    static MeshHandle Cylinder();
    static MeshHandle Capsule();
    // 1x1 in the xy plane, facing -z (seen by a camera looking along +z).
    static MeshHandle Quad();
    // 1x1 in the xz plane, facing +y.
    static MeshHandle Plane();
    // A die: a cube, dodecahedron or icosahedron (Polyhedron::WithFaces) whose face k carries the
    // value k + 1 in dark markers, pips on the cube and digits on the others. Resting on a face it
    // stands 1 high. nullptr for another number of sides.
    static MeshHandle Die(int sides);
    // Wraps generated data (the road mesh) in a new mesh; not shared.
    static MeshHandle FromData(MeshData data, std::string_view name = "generated");

    // Shapes by their template name: "box", "roundedBox", "sphere", "cylinder", "capsule", "quad",
    // "plane", "d6", "d12", "d20". nullptr for an unknown name.
    static MeshHandle ByName(std::string_view name, const Vec3& size = Vec3(1.f), float radius = 0.1f);
    // True for shapes whose size is built into the mesh (so `size` is not applied as a scale).
    static bool SizeIsBuiltIn(std::string_view name);

    // The raw data of each shape, for colliders and tests.
    static MeshData BoxData();
    static MeshData RoundedBoxData(const Vec3& size, float radius, int segments = 3);
    static MeshData SphereData(int segments = 24, int rings = 16);
    static MeshData CylinderData(int segments = 24);
    static MeshData CapsuleData(int segments = 24, int rings = 8);
    static MeshData QuadData();
    static MeshData PlaneData();
    // Empty for a number of sides that is not 6, 12 or 20.
    static MeshData DieData(int sides);
};

}  // namespace engine
