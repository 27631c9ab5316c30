#pragma once
// Draws a mesh with one material per submesh. Templates pick a procedural shape and a colour:
//   {"type": "engine.MeshRenderer", "mesh": "roundedBox", "size": [2, 1, 1], "color": "#FF8800"}
// `size` scales the shape about its centre (built into the mesh for rounded boxes), `offset` moves it
// in the object's space, `color` tints the material (renderers differing only in tint still batch).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RendererComponent.h"

namespace engine {

class MeshRenderer final : public RendererComponent {
public:
    std::string mesh = "box";  // shape name (see Meshes::ByName); ignored once SetMesh was called
    Vec3 size{1.f};
    Vec3 offset{0.f};
    float cornerRadius = 0.1f;  // roundedBox only
    Color color = Color::White();
    std::string shader = "lit";  // kind of the default material when none was given
    // A soft dark disc on the ground under the object (at the bottom of its bounds).
    bool blobShadow = false;

    template <class V>
    void Reflect(V& v) {
        v("mesh", mesh);
        v("size", size);
        v("offset", offset);
        v("cornerRadius", cornerRadius, FieldMarks::Ranged(0.f, 10.f));
        v("color", color);
        v("shader", shader);
        v("blobShadow", blobShadow);
    }

    // An explicit mesh (the road); replaces the named shape.
    void SetMesh(MeshHandle mesh);
    const MeshHandle& GetMesh() const;

    // Shared materials, one per submesh (the last one covers any further submeshes).
    const std::shared_ptr<Material>& SharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const;
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // This renderer's own copy of the material in `slot`, made on first use and kept after; edits to
    // it touch no other renderer.
    Material& GetMaterial(size_t slot = 0);

    // The matrix the mesh is drawn with: the object's, then offset and size.
    const Mat4& MeshToWorldMatrix() const;
    Bounds WorldBounds() const override;
    void Submit(RenderQueue& queue) override;

protected:
    void Awake() override;

private:
    // Brings the named shape and default material up to date with the fields.
    void Refresh() const;

    const std::shared_ptr<Material>& MaterialFor(size_t submesh) const;
    ShaderKind DefaultShader() const;

    mutable MeshHandle mesh_;
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> instanced_;
    bool explicitMesh_ = false;
    // What mesh_ was built from, and the cached matrix of the last transform version seen.
    mutable std::string builtName_;
    mutable Vec3 builtSize_{0.f};
    mutable float builtRadius_ = -1.f;
    mutable bool sizeBuiltIn_ = false;
    mutable bool reportedBadMesh_ = false;
    mutable bool reportedBadShader_ = false;
    mutable uint64_t matrixVersion_ = 0;
    mutable Vec3 matrixSize_{0.f};
    mutable Vec3 matrixOffset_{0.f};
    mutable const Mesh* matrixMesh_ = nullptr;
    mutable Mat4 matrix_{1.f};
    mutable Bounds bounds_;
};

}  // namespace engine
