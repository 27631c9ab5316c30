#pragma once
// Base of every component that shows something: each frame the renderer asks every enabled one,
// on an active object, to submit its items.
#include "engine/core/Bounds.h"
#include "engine/core/Component.h"

namespace engine {

class RenderQueue;
class RenderWorld;

class RendererComponent : public Component {
public:
    virtual void Submit(RenderQueue& queue) = 0;
    // World-space box around what it draws; a zero box at its position when it draws nothing.
    virtual Bounds WorldBounds() const;

protected:
    // Registration with the scene's RenderWorld happens here; subclasses use the hooks below.
    void OnEnable() final;
    void OnDisable() final;
    virtual void OnRendererEnable() {}
    virtual void OnRendererDisable() {}

private:
    friend class RenderWorld;
    int renderSlot_ = -1;
};

}  // namespace engine
