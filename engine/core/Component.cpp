/*
 * Forwards a component's lookups to its owner, which must be set before they are used, and passes
 * enable changes on to the scene.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return owner_->transform();
}

Scene& Component::scene() const {
    return owner_->scene();
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && owner_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is already stored, but the scene is told only about a live component on an active
    // object.
    if (!owner_->ActiveInHierarchy() || destroyed_) return;
    if (enabled)
        owner_->scene().EnableComponent(*this);
    else
        owner_->scene().DisableComponent(*this);
}

}  // namespace engine
