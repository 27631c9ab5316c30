/*
 * Keeps the registered renderers and cameras, without owning them, and picks the camera a frame is
 * drawn from.
 */
#include "engine/render/RenderWorld.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/RendererComponent.h"

namespace engine {

void RenderWorld::Add(RendererComponent& renderer) {
    if (renderer.renderSlot_ >= 0) return;
    renderer.renderSlot_ = static_cast<int>(renderers_.size());
    renderers_.push_back(&renderer);
}

void RenderWorld::Remove(RendererComponent& renderer) {
    const int slot = renderer.renderSlot_;
    if (slot < 0 || static_cast<size_t>(slot) >= renderers_.size() || renderers_[size_t(slot)] != &renderer)
        return;
    // The last entry fills the gap, so removal needs no search but changes the order of the
    // renderers.
    renderers_[size_t(slot)] = renderers_.back();
    renderers_[size_t(slot)]->renderSlot_ = slot;
    renderers_.pop_back();
    // Comes last because a renderer at the back is its own replacement and has just had its slot
    // written again.
    renderer.renderSlot_ = -1;
}

void RenderWorld::Add(Camera& camera) {
    if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end()) cameras_.push_back(&camera);
}

void RenderWorld::Remove(Camera& camera) {
    // Erasing keeps the order of the rest, which settles depth ties in MainCamera.
    std::erase(cameras_, &camera);
}

Camera* RenderWorld::MainCamera() const {
    Camera* best = nullptr;
    for (Camera* c : cameras_) {
        if (!c->IsActiveAndEnabled()) continue;
        if (!best || (c->isMain && !best->isMain) || (c->isMain == best->isMain && c->depth > best->depth))
            best = c;
    }
    return best;
}

}  // namespace engine
