#pragma once
// Breaks a slab into triangular prisms, the shards a shattered panel flies apart in. The cuts are a
// jittered grid whose cells are halved along alternating diagonals, so the pieces look broken rather
// than sawn, and the same seed always gives the same pieces.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/MeshData.h"

namespace engine {

class ShardMeshes {
public:
    struct Shard {
        MeshData mesh;  // around the shard's own centre, so it spins about its middle
        Vec3 centre;    // in the slab's space, whose centre is the origin
    };

    // 2 x columns x rows shards that tile a slab of `size` (x wide, y high, z deep). Counts below 1
    // count as 1; a slab with no area gives no shards.
    static std::vector<Shard> Slab(const Vec3& size, int columns, int rows, uint64_t seed);
};

}  // namespace engine
