/*
 * Draws a picture or plain rectangle as a quad in the world, handed to the render queue on Submit.
 * Corners works out the quad from the object's matrix, or from the view's axes for a billboard,
 * and serves both drawing and bounds. The texture region comes from picture_, which SetTexture
 * sets directly and which otherwise resolves the icon name.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/QuadBuilder.h"

namespace engine {

void SpriteRenderer::SetTexture(std::shared_ptr<Texture> texture, const Vec2& uvMin, const Vec2& uvMax) {
    picture_.SetTexture(std::move(texture), uvMin, uvMax);
}

void SpriteRenderer::SetIcon(std::string name) {
    picture_.ClearTexture();
    icon = std::move(name);
}

void SpriteRenderer::Corners(const RenderView* view, Vec3& centre, Vec3& halfRight, Vec3& halfUp) const {
    const Transform& t = transform();
    Vec3 origin, x, y;
    if (billboard && view) {
        const Vec3 scale = t.LossyScale();
        origin = t.Position();
        x = view->right * scale.x;
        y = view->up * scale.y;
    } else {
        const Mat4& m = t.LocalToWorldMatrix();
        origin = Vec3(m[3]);
        x = Vec3(m[0]);
        y = Vec3(m[1]);
    }
    // With pivot (0.5, 0) and size (1, 2) the shift is (0, 1), so the object's position sits on
    // the bottom edge.
    const Vec2 shift = (Vec2(0.5f) - pivot) * size;
    centre = origin + x * shift.x + y * shift.y;
    halfRight = x * (size.x * 0.5f);
    halfUp = y * (size.y * 0.5f);
}

Bounds SpriteRenderer::WorldBounds() const {
    Vec3 centre, halfRight, halfUp;
    Corners(nullptr, centre, halfRight, halfUp);
    if (billboard) {
        // Any facing: the pivot shift may point anywhere on screen.
        const Vec3 origin = transform().Position();
        // Corners had no view here, so only lengths are used: their sum limits how far a corner
        // can lie from the origin, whichever way the quad turns.
        const float reach = glm::length(halfRight) + glm::length(halfUp) + glm::length(centre - origin);
        return Bounds(origin, Vec3(reach * 2.f));
    }
    return Bounds(centre, (glm::abs(halfRight) + glm::abs(halfUp)) * 2.f);
}

void SpriteRenderer::Submit(RenderQueue& queue) {
    if (color.a <= 0.f || size.x == 0.f || size.y == 0.f || !queue.view.IsVisible(WorldBounds())) return;
    const IconRegion& region = picture_.Resolve(icon, gameObject());
    Vec3 centre, halfRight, halfUp;
    Corners(&queue.view, centre, halfRight, halfUp);
    Vec2 uvMin = region.uvMin, uvMax = region.uvMax;
    if (flipX) std::swap(uvMin.x, uvMax.x);
    vertices_.clear();
    QuadBuilder::Append(vertices_, centre, halfRight, halfUp, uvMin, uvMax, color);
    queue.AddDynamic(vertices_, region.texture.get(), blend, sortingOrder, depthTest);
}

}  // namespace engine
