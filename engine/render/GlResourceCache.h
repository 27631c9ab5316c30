#pragma once
// Uploads textures and meshes to the GL context on first use (and again when they change) and keeps
// the GL objects on the CPU-side owner, so they are freed together with it.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/ByteTally.h"

namespace engine {

class Mesh;
class Texture;

class GlResourceCache {
public:
    struct MeshBuffers {
        uint32_t vao = 0;
        std::vector<std::pair<uint32_t, uint32_t>> submeshes;  // first index, index count
    };

    GlResourceCache();
    ~GlResourceCache();
    GlResourceCache(const GlResourceCache&) = delete;
    GlResourceCache& operator=(const GlResourceCache&) = delete;

    // The GL texture name; nullptr gives the shared white texture.
    uint32_t TextureName(const Texture* texture);
    const MeshBuffers& Buffers(const Mesh& mesh);
    // The buffer every mesh VAO reads its per-instance attributes (model matrix, tint) from.
    uint32_t InstanceBuffer() const { return instanceBuffer_; }

    // What was handed to the driver and is still alive: texture levels (mipmaps included) and the
    // vertex and index buffers of meshes.
    static const ByteTally& UploadedTextures();
    static const ByteTally& UploadedMeshes();

private:
    // Alive while this cache (and so the GL context) is; resources made by an older cache re-upload.
    std::shared_ptr<int> token_;
    uint32_t instanceBuffer_ = 0;
};

}  // namespace engine
