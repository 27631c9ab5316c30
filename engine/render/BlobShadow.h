#pragma once
// A soft dark disc on the ground under an object that has no single mesh to shadow: the running
// character, a flying die. It lies flat at the object's position plus `offset` (world units) and
// turns with the object's heading.
//   {"type": "engine.BlobShadow", "size": [0.9, 0.7], "opacity": 0.35}
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RendererComponent.h"

namespace engine {

class BlobShadow final : public RendererComponent {
public:
    Vec2 size{1.f};  // across (x) and along (z) the object's heading, world units
    float opacity = 0.35f;
    Vec3 offset{0.f, 0.02f, 0.f};  // lifted a little so the ground does not hide it

    template <class V>
    void Reflect(V& v) {
        v("size", size);
        v("opacity", opacity, FieldMarks::Ranged(0.f, 1.f));
        v("offset", offset);
    }

    Bounds WorldBounds() const override;
    void Submit(RenderQueue& queue) override;

private:
    std::vector<DynamicVertex> vertices_;
};

}  // namespace engine
