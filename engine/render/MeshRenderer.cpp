/*
 * Turns a renderer's fields into queued mesh instances. Refresh finds the mesh for the named
 * shape, MeshToWorldMatrix calls it and caches the matrix and world bounds, and Submit culls by
 * those bounds before it queues one instance per submesh. The caches are mutable and compared with
 * the public fields on each call, so fields can be changed directly without telling the renderer.
 */
#include "engine/render/MeshRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Meshes.h"
#include "engine/render/RenderQueue.h"

namespace engine {
namespace {

// Dark in the middle, fading to nothing at the rim.
std::shared_ptr<Texture> MakeBlobTexture() {
    constexpr int n = 64;
    auto t = Texture::Create(n, n, TextureFormat::RGBA8, {}, "blob shadow");
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Pixel centres mapped to -1..1, so the disc is symmetric: column 0 gives -0.984 and
            // column 63 gives 0.984.
            const float dx = (x + 0.5f) / n * 2.f - 1.f, dy = (y + 0.5f) / n * 2.f - 1.f;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float a = math::Clamp01(1.f - d);
            // A smoothstep of the distance to the rim, at most 0.45 opaque. Half way out a = 0.5,
            // which gives 0.5 * 0.45 = 0.225.
            t->SetPixel(x, y, Color(0.f, 0.f, 0.f, a * a * (3.f - 2.f * a) * 0.45f));
        }
    t->Apply();
    return t;
}

const std::shared_ptr<Material>& BlobMaterial() {
    static const std::shared_ptr<Material> material = [] {
        auto m = Material::Create(ShaderKind::Unlit, Color::White(), "blob shadow");
        m->blend = BlendMode::Alpha;
        // Below the default order of 0, so shadows come before other alpha-blended materials.
        m->renderOrder = -100;
        m->SetTexture(Material::MainTexId(), MakeBlobTexture());
        return m;
    }();
    return material;
}

}  // namespace

void MeshRenderer::Awake() {
    Refresh();
}

void MeshRenderer::SetMesh(MeshHandle m) {
    mesh_ = std::move(m);
    // From now on Refresh returns at once and the shape name is ignored, even if the mesh given is
    // null; Submit then draws nothing.
    explicitMesh_ = true;
    sizeBuiltIn_ = false;
}

const MeshHandle& MeshRenderer::GetMesh() const {
    Refresh();
    return mesh_;
}

void MeshRenderer::Refresh() const {
    if (explicitMesh_) return;
    const bool builtIn = Meshes::SizeIsBuiltIn(mesh);
    // Size and radius force a new lookup only for shapes that have them built in; for the others
    // the matrix carries the size.
    if (mesh_ && mesh == builtName_ && (!builtIn || (size == builtSize_ && cornerRadius == builtRadius_)))
        return;
    builtName_ = mesh;
    builtSize_ = size;
    builtRadius_ = cornerRadius;
    sizeBuiltIn_ = builtIn;
    mesh_ = Meshes::ByName(mesh, size, cornerRadius);
    if (!mesh_) {
        if (!reportedBadMesh_)
            LogError("MeshRenderer on '", gameObject().Path(), "': unknown mesh '", mesh, "'; drawing a box");
        reportedBadMesh_ = true;
        // The box stays cached under the bad name, so the lookup isn't repeated until the name
        // changes. A box is of unit size, hence the flag is cleared to let the matrix scale it.
        mesh_ = Meshes::Box();
        sizeBuiltIn_ = false;
    }
}

ShaderKind MeshRenderer::DefaultShader() const {
    ShaderKind kind = ShaderKind::Lit;
    if (!Material::ParseShaderKind(shader, kind) && !reportedBadShader_) {
        LogError("MeshRenderer on '", gameObject().Path(), "': unknown shader '", shader, "'; using lit");
        reportedBadShader_ = true;
    }
    return kind;
}

const std::shared_ptr<Material>& MeshRenderer::MaterialFor(size_t submesh) const {
    if (materials_.empty()) return Material::Default(DefaultShader());
    // With two materials, submeshes 0, 1, 2 and 3 use materials 0, 1, 1 and 1.
    return materials_[std::min(submesh, materials_.size() - 1)];
}

const std::shared_ptr<Material>& MeshRenderer::SharedMaterial() const {
    return MaterialFor(0);
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    SetSharedMaterials({std::move(material)});
}

const std::vector<std::shared_ptr<Material>>& MeshRenderer::SharedMaterials() const {
    return materials_;
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    // Null entries are removed and later ones move down a slot; a list of nulls alone ends up
    // empty, which means the default material.
    std::erase(materials, nullptr);
    materials_ = std::move(materials);
    instanced_.assign(materials_.size(), false);
}

Material& MeshRenderer::GetMaterial(size_t slot) {
    if (materials_.empty()) {
        // The shared default takes slot 0 just long enough to be cloned below, so edits never
        // reach it. After this the `shader` field no longer has a say.
        materials_ = {Material::Default(DefaultShader())};
        instanced_ = {false};
    }
    if (slot >= materials_.size()) {
        LogError("MeshRenderer on '", gameObject().Path(), "': no material slot ", slot, "; using slot ",
                 materials_.size() - 1);
        slot = materials_.size() - 1;
    }
    if (!instanced_[slot]) {
        materials_[slot] = materials_[slot]->Clone();
        instanced_[slot] = true;
    }
    return *materials_[slot];
}

const Mat4& MeshRenderer::MeshToWorldMatrix() const {
    Refresh();
    const Transform& t = transform();
    if (t.Version() != matrixVersion_ || size != matrixSize_ || offset != matrixOffset_ ||
        mesh_.get() != matrixMesh_) {
        matrixVersion_ = t.Version();
        matrixSize_ = size;
        matrixOffset_ = offset;
        matrixMesh_ = mesh_.get();
        // Size applies first, then offset, then the object's own matrix, so size doesn't stretch
        // the offset: with size 2 and offset 1 along x, a corner at 0.5 lands at 2 in object
        // space.
        matrix_ = glm::translate(t.LocalToWorldMatrix(), offset);
        if (!sizeBuiltIn_) matrix_ = glm::scale(matrix_, size);
        bounds_ = mesh_ ? mesh_->LocalBounds().Transformed(matrix_) : Bounds(t.Position(), Vec3(0.f));
    }
    return matrix_;
}

Bounds MeshRenderer::WorldBounds() const {
    MeshToWorldMatrix();
    return bounds_;
}

void MeshRenderer::Submit(RenderQueue& queue) {
    // Must come first, as it also brings mesh_ and bounds_ up to date for the tests below.
    const Mat4& m = MeshToWorldMatrix();
    if (!mesh_ || !queue.view.IsVisible(bounds_)) return;
    MeshInstance instance;
    instance.mesh = mesh_.get();
    instance.world = m;
    instance.tint = color;
    for (uint32_t i = 0; i < mesh_->SubmeshCount(); ++i) {
        instance.submesh = i;
        instance.material = MaterialFor(i).get();
        queue.AddMesh(instance);
    }
    if (!blobShadow) return;
    const Vec3 lo = bounds_.Min(), s = bounds_.Size();
    MeshInstance shadow;
    shadow.mesh = Meshes::Plane().get();
    shadow.material = BlobMaterial().get();
    // Raised by 0.02 to keep it from coinciding with a floor at the same height. The disc is wider
    // than the object: a box 2 across gets one of 2 * 1.5 + 0.2 = 3.2.
    const Vec3 centre(bounds_.center.x, lo.y + 0.02f, bounds_.center.z);
    shadow.world =
        glm::scale(glm::translate(Mat4(1.f), centre), Vec3(s.x * 1.5f + 0.2f, 1.f, s.z * 1.5f + 0.2f));
    queue.AddMesh(shadow);
}

}  // namespace engine
