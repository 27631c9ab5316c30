#pragma once
// Extrudes a road surface along a Spline into MeshData, in the spline owner's local space so that a
// renderer or collider on the same object can use it as is.
//
// Cross-sections are taken every `rowSpacing` of arc length. The surface is split into lateral
// bands ("channels"), each written to the submesh of its material index; with no channels the whole
// width is one band in submesh 0. Offsets run from -1 (left edge) to 1 (right edge), as on the road.
// u runs 0..1 across each band; v runs along the road. A positive thickness adds side walls below
// both edges. Triangles are ordered so that cross(b - a, c - a) points along the vertex normal.
#include <cstdint>
#include <vector>

#include "engine/core/MeshData.h"
#include "engine/spline/Spline.h"

namespace engine {

class RoadMeshGenerator {
public:
    enum class VMode {
        Distance,   // v = distance along the road / uvLength: textures keep their world size
        Normalized  // v = distance / road length: 0 at the entry, 1 at the exit
    };

    struct Channel {
        float fromOffset = -1.f;
        float toOffset = 1.f;
        int subdivisions = 1;  // quads across the band
        uint32_t materialIndex = 0;
        VMode vMode = VMode::Distance;
    };

    // Most rows one mesh gets; a finer rowSpacing on a long road is coarsened to this.
    static constexpr int MaxRows = 16384;
    static constexpr uint32_t MaxMaterials = 32;

    int crossSubdivisions = 4;  // quads across the road when there are no channels
    float rowSpacing = 1.f;     // world length between cross-sections
    float uvLength = 1.f;       // world length per unit of v in Distance mode
    float thickness = 0.f;      // depth of the side walls; 0 for none
    uint32_t sideMaterialIndex = 0;
    std::vector<Channel> channels;

    // Regenerates the mesh from the spline as it stands. A spline without length gives an empty mesh.
    void Rebuild(const Spline& spline);
    const MeshData& Mesh() const { return mesh_; }

private:
    struct Row {
        Vec3 centre, right, up;  // world space
        float halfWidth;
        float distance;
    };
    struct Vertex {
        Vec3 position, normal;  // world space
        Vec2 uv;
    };

    // A grid of one vertex row per cross-section and columns + 1 vertices across; triangles face
    // along cross(next row - row, next column - column).
    template <class VertexFn>
    void AppendGrid(const Spline& spline, int columns, uint32_t submesh, VertexFn&& vertex);

    MeshData mesh_;
    std::vector<Row> rows_;
};

}  // namespace engine
