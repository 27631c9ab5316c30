/*
 * Draws a flat, black soft-dot quad under an object, rebuilt in world space on each visible
 * Submit.
 */
#include "engine/render/BlobShadow.h"

#include "engine/core/Transform.h"
#include "engine/render/BasicIcons.h"
#include "engine/render/QuadBuilder.h"

namespace engine {
namespace {

// Drawn before other see-through things so that effects above the ground cover it.
constexpr int ShadowOrder = -100;

}  // namespace

Bounds BlobShadow::WorldBounds() const {
    // The longer full side serves as half extent, so the box holds the quad at any heading: a 2 by
    // 2 quad reaches 1.41 at its corners, the box 2.
    const float reach = std::max(std::fabs(size.x), std::fabs(size.y));
    return Bounds(transform().Position() + offset, Vec3(reach, 0.01f, reach));
}

void BlobShadow::Submit(RenderQueue& queue) {
    if (opacity <= 0.f || !queue.view.IsVisible(WorldBounds())) return;
    static const IconRegion blob = BasicIcons::Region(BasicIcons::SoftDot);
    const Transform& t = transform();
    Vec3 heading = math::Normalize(math::ProjectOnPlane(t.Forward(), math::Up));
    // An object facing straight up or down has no heading on the ground; without a substitute the
    // quad would collapse.
    if (heading == math::Zero) heading = math::Forward;
    const Vec3 across = glm::cross(math::Up, heading);
    vertices_.clear();
    QuadBuilder::Append(vertices_, t.Position() + offset, across * (size.x * 0.5f), heading * (size.y * 0.5f),
                        blob.uvMin, blob.uvMax, Color(0.f, 0.f, 0.f, math::Clamp01(opacity)));
    queue.AddDynamic(vertices_, blob.texture.get(), BlendMode::Alpha, ShadowOrder);
}

}  // namespace engine
