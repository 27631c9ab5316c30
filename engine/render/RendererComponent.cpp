/*
 * Ties a renderer's enabled state to its scene's RenderWorld list, updating that list before the
 * subclass hook runs, both on enable and on disable.
 */
#include "engine/render/RendererComponent.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderWorld.h"

namespace engine {

Bounds RendererComponent::WorldBounds() const {
    return Bounds(transform().Position(), Vec3(0.f));
}

void RendererComponent::OnEnable() {
    scene().System<RenderWorld>().Add(*this);
    OnRendererEnable();
}

void RendererComponent::OnDisable() {
    scene().System<RenderWorld>().Remove(*this);
    OnRendererDisable();
}

}  // namespace engine
