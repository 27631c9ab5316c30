#pragma once
// Plain triangle-mesh data: what procedural generators produce and renderers and colliders consume.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct MeshData {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<Vec4> colors;  // optional, per vertex
    // Triangle index lists, one per material slot (a road's channels map to material indices).
    std::vector<std::vector<uint32_t>> submeshes{{}};

    size_t VertexCount() const { return positions.size(); }
    bool Empty() const { return positions.empty(); }
    void Clear() {
        positions.clear();
        normals.clear();
        uvs.clear();
        colors.clear();
        submeshes.assign(1, {});
    }
};

}  // namespace engine
