#pragma once
// What renderer components hand to the renderer each frame. Three kinds of item:
//   meshes    a mesh submesh with a material, a world matrix and a tint; identical meshes with the
//             same material are drawn in one instanced batch
//   dynamic   triangles made this frame in world space (particles, lines, world text) with one
//             texture and a blend mode
//   overlay   screen-space quads in pixels (origin bottom-left) for the UI, drawn after the world
//             in (order, submission) order, optionally clipped to a rectangle
// Pointers to meshes, materials and textures must stay valid until the frame is drawn; the items
// themselves are copied.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/Rect.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderView.h"
#include "engine/render/Texture.h"

namespace engine {

class Scene;

struct MeshInstance {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    uint32_t submesh = 0;
    Mat4 world{1.f};
    Color tint = Color::White();  // multiplies the material's "_Color"
};

struct DynamicVertex {
    Vec3 position{0.f};
    Color color = Color::White();
    Vec2 uv{0.f};
};

struct DynamicDraw {
    const Texture* texture = nullptr;  // nullptr: plain white
    BlendMode blend = BlendMode::Alpha;
    bool depthTest = true;
    bool fog = true;
    int order = 0;       // transparent world items draw by order, then far to near
    uint32_t first = 0;  // into DynamicVertices(), a triangle list
    uint32_t count = 0;
    float sortDistance = 0.f;  // distance from the camera, filled on submission
};

struct OverlayQuad {
    // Corners in pixels, origin bottom-left: bottom-left, bottom-right, top-right, top-left.
    std::array<Vec2, 4> corners{};
    Vec2 uvMin{0.f};
    Vec2 uvMax{1.f};
    Color color = Color::White();
    // When set, the bottom corners take this colour and the quad blends into `color` at the top.
    std::optional<Color> bottomColor;
    const Texture* texture = nullptr;  // nullptr: plain colour; an R8 texture reads as alpha
    bool clipped = false;
    Rect clip;      // pixels, used when `clipped`
    int order = 0;  // canvases and popups: higher draws on top; ties keep submission order

    // An axis-aligned rectangle.
    static OverlayQuad FromRect(const Rect& rect, const Color& color, const Texture* texture = nullptr,
                                const Vec2& uvMin = Vec2(0.f), const Vec2& uvMax = Vec2(1.f));
};

class RenderQueue {
public:
    void Clear();

    // The frame's camera; set before renderers submit.
    RenderView view;

    void AddMesh(const MeshInstance& instance);
    // Appends a triangle list (vertex count a multiple of 3).
    void AddDynamic(std::span<const DynamicVertex> triangles, const Texture* texture, BlendMode blend,
                    int order = 0, bool depthTest = true, bool fog = true);
    // Two triangles for the quad a-b-c-d (counter-clockwise as seen from the front).
    static void AppendQuad(std::vector<DynamicVertex>& out, const DynamicVertex& a, const DynamicVertex& b,
                           const DynamicVertex& c, const DynamicVertex& d);
    void AddOverlay(const OverlayQuad& quad);

    const std::vector<MeshInstance>& Meshes() const { return meshes_; }
    const std::vector<DynamicDraw>& DynamicDraws() const { return dynamic_; }
    const std::vector<DynamicVertex>& DynamicVertices() const { return dynamicVertices_; }
    const std::vector<OverlayQuad>& Overlay() const { return overlay_; }
    // Overlay quads sorted by order, ties in submission order.
    std::vector<const OverlayQuad*> SortedOverlay() const;

    // Fills the queue from a scene: the main camera's view for a width x height surface and every
    // enabled renderer component. Returns false (queue left with only the overlay) when the scene has
    // no enabled camera.
    bool Collect(Scene& scene, int width, int height);

private:
    std::vector<MeshInstance> meshes_;
    std::vector<DynamicDraw> dynamic_;
    std::vector<DynamicVertex> dynamicVertices_;
    std::vector<OverlayQuad> overlay_;
};

}  // namespace engine
