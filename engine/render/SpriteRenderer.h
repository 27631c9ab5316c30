#pragma once
// A flat picture in the world: icons over pickups, gate panels, die faces, markers on the ground.
// Without `billboard` it lies in the object's xy plane (scaled with the object, so a panel's x scale
// is its width) and faces -z; with it, it faces the camera at the object's position.
//   {"type": "engine.SpriteRenderer", "icon": "coin", "size": [0.8, 0.8], "billboard": true}
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/render/IconSlot.h"
#include "engine/render/Material.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RendererComponent.h"

namespace engine {

class SpriteRenderer final : public RendererComponent {
public:
    std::string icon;  // a name in the shared IconAtlas; "" draws a plain rectangle of `color`
    Vec2 size{1.f};    // world units before the object's scale
    Vec2 pivot{0.5f};  // the point of the picture at the object's position, 0..1
    Color color = Color::White();
    bool billboard = false;
    bool flipX = false;
    BlendMode blend = BlendMode::Alpha;  // Alpha 1, Additive 2
    bool depthTest = true;
    int sortingOrder = 0;

    template <class V>
    void Reflect(V& v) {
        v("icon", icon);
        v("size", size);
        v("pivot", pivot);
        v("color", color);
        v("billboard", billboard);
        v("flipX", flipX);
        v("blend", blend);
        v("depthTest", depthTest);
        v("sortingOrder", sortingOrder);
    }

    // Shows a texture region instead of the named icon (a sprite of the user interface).
    void SetTexture(std::shared_ptr<Texture> texture, const Vec2& uvMin = Vec2(0.f),
                    const Vec2& uvMax = Vec2(1.f));
    // Back to an icon of the shared atlas, by name.
    void SetIcon(std::string name);

    Bounds WorldBounds() const override;
    void Submit(RenderQueue& queue) override;

private:
    // Centre and half axes of the quad in the world; the view is needed for billboards.
    void Corners(const RenderView* view, Vec3& centre, Vec3& halfRight, Vec3& halfUp) const;

    IconSlot picture_{""};
    std::vector<DynamicVertex> vertices_;
};

}  // namespace engine
