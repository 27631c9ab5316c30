#pragma once
// Triangle mesh shared by renderers: the data, its local bounds and the renderer's uploaded copy.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Bounds.h"
#include "engine/core/ByteTally.h"
#include "engine/core/MeshData.h"
#include "engine/render/GpuResource.h"

namespace engine {

class Mesh;
using MeshHandle = std::shared_ptr<Mesh>;

class Mesh {
public:
    // Normals are computed when missing; bad data (indices out of range, NaN positions,
    // attribute arrays of the wrong length) is logged with the mesh name and dropped.
    static MeshHandle Create(MeshData data, std::string name = {});

    explicit Mesh(MeshData data, std::string name = {});
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;
    ~Mesh();

    // The live meshes and the vertex and index data they keep on the CPU.
    static const ByteTally& CpuData();

    const MeshData& Data() const { return data_; }
    void SetData(MeshData data);
    const Bounds& LocalBounds() const { return bounds_; }
    size_t SubmeshCount() const { return data_.submeshes.size(); }
    const std::string& Name() const { return name_; }
    // Changes with every SetData, so uploaded copies know when to refresh.
    uint64_t Version() const { return version_; }
    // The same shape in fewer triangles, with the same submeshes, drawn where this one spans no more
    // than CoarseBelowPixels() from its middle to its edge on screen (a software rasterizer keeps
    // every triangle of a frame in memory, and a few pixels show no difference); it may have a
    // coarser one in turn. Null for none.
    const Mesh* Coarse() const { return coarse_.get(); }
    float CoarseBelowPixels() const { return coarseBelowPixels_; }
    void SetCoarse(MeshHandle coarse, float belowPixels) {
        coarse_ = std::move(coarse);
        coarseBelowPixels_ = belowPixels;
    }

    mutable std::shared_ptr<GpuResource> gpu;

private:
    static ByteTally& Tally();
    void Validate();

    MeshData data_;
    std::string name_;
    Bounds bounds_;
    uint64_t version_ = 1;
    MeshHandle coarse_;
    float coarseBelowPixels_ = 0.f;
};

}  // namespace engine
