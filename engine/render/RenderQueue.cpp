/*
 * Gathers one frame's drawable items from a scene into flat lists. Collect empties the lists, sets
 * the view from the main camera, then lets the active renderers submit their items. The view has
 * to come before the submissions, because AddMesh picks a detail level from it and AddDynamic
 * measures sort distances with it.
 */
#include "engine/render/RenderQueue.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/RendererComponent.h"

namespace engine {

OverlayQuad OverlayQuad::FromRect(const Rect& rect, const Color& color, const Texture* texture,
                                  const Vec2& uvMin, const Vec2& uvMax) {
    OverlayQuad q;
    q.corners = {Vec2(rect.XMin(), rect.YMin()), Vec2(rect.XMax(), rect.YMin()),
                 Vec2(rect.XMax(), rect.YMax()), Vec2(rect.XMin(), rect.YMax())};
    q.color = color;
    q.texture = texture;
    q.uvMin = uvMin;
    q.uvMax = uvMax;
    return q;
}

void RenderQueue::Clear() {
    meshes_.clear();
    dynamic_.clear();
    dynamicVertices_.clear();
    overlay_.clear();
}

void RenderQueue::AddMesh(const MeshInstance& instance) {
    if (!instance.mesh || !instance.material || instance.submesh >= instance.mesh->SubmeshCount()) return;
    meshes_.push_back(instance);
    const Mesh*& mesh = meshes_.back().mesh;
    if (!mesh->Coarse()) return;
    const Bounds& local = mesh->LocalBounds();
    const Mat4& m = instance.world;
    // The largest axis scale keeps the sphere big enough under uneven scaling: (1, 3, 2) counts as
    // 3.
    const float scale = std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
    const float pixels =
        view.PixelRadius(Vec3(m * Vec4(local.center, 1.f)), glm::length(local.extents) * scale);
    // Each step compares the same pixel radius with the current mesh's own limit. At 54 pixels,
    // limits of 60 and then 30 take one step and stop; the infinite radius of a mesh that reaches
    // the camera's plane keeps full detail.
    while (mesh->Coarse() && pixels <= mesh->CoarseBelowPixels() &&
           instance.submesh < mesh->Coarse()->SubmeshCount())
        mesh = mesh->Coarse();
}

void RenderQueue::AddDynamic(std::span<const DynamicVertex> triangles, const Texture* texture,
                             BlendMode blend, int order, bool depthTest, bool fog) {
    const size_t count = triangles.size() - triangles.size() % 3;
    if (count == 0) return;
    if (count != triangles.size())
        LogWarning("RenderQueue: dynamic geometry of ", triangles.size(),
                   " vertices is not a triangle list; tail dropped");
    DynamicDraw d;
    d.texture = texture;
    d.blend = blend;
    d.order = order;
    d.depthTest = depthTest;
    d.fog = fog;
    d.first = static_cast<uint32_t>(dynamicVertices_.size());
    d.count = static_cast<uint32_t>(count);
    Vec3 lo = triangles[0].position, hi = lo;
    for (size_t i = 0; i < count; ++i) {
        lo = glm::min(lo, triangles[i].position);
        hi = glm::max(hi, triangles[i].position);
    }
    // Depth of the bounding box's centre along the view direction, not the straight-line distance.
    d.sortDistance = glm::dot((lo + hi) * 0.5f - view.position, view.forward);
    dynamicVertices_.insert(dynamicVertices_.end(), triangles.begin(),
                            triangles.begin() + static_cast<std::ptrdiff_t>(count));
    dynamic_.push_back(d);
}

void RenderQueue::AppendQuad(std::vector<DynamicVertex>& out, const DynamicVertex& a, const DynamicVertex& b,
                             const DynamicVertex& c, const DynamicVertex& d) {
    // Both triangles share the a-c diagonal and keep the quad's winding.
    out.insert(out.end(), {a, b, c, a, c, d});
}

void RenderQueue::AddOverlay(const OverlayQuad& quad) {
    overlay_.push_back(quad);
}

// The pointers lead into overlay_, so use them before the next AddOverlay or Clear.
std::vector<const OverlayQuad*> RenderQueue::SortedOverlay() const {
    std::vector<const OverlayQuad*> sorted;
    sorted.reserve(overlay_.size());
    for (const OverlayQuad& q : overlay_) sorted.push_back(&q);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const OverlayQuad* a, const OverlayQuad* b) { return a->order < b->order; });
    return sorted;
}

bool RenderQueue::Collect(Scene& scene, int width, int height) {
    // This drops overlay quads as well, so those from outside the scene have to be added after
    // Collect.
    Clear();
    RenderWorld* world = scene.FindSystem<RenderWorld>();
    Camera* camera = world ? world->MainCamera() : nullptr;
    view = camera ? camera->MakeView(width, height) : RenderView{};
    view.width = std::max(width, 1);
    view.height = std::max(height, 1);
    if (!world) return false;
    // A renderer may enable or disable others while submitting: walk a snapshot.
    const std::vector<RendererComponent*> renderers = world->Renderers();
    // The check is made at each turn, so a renderer disabled by an earlier one is skipped; one
    // newly added meanwhile is not in the snapshot.
    for (RendererComponent* r : renderers)
        if (r->IsActiveAndEnabled()) r->Submit(*this);
    return camera != nullptr;
}

}  // namespace engine
