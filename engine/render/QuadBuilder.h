#pragma once
// Appends textured quads to dynamic geometry: particles, sprites, glyphs and line dots.
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/RenderQueue.h"

namespace engine {

class QuadBuilder {
public:
    // The quad centre +- halfRight +- halfUp; uvMin at the -right, -up corner.
    static void Append(std::vector<DynamicVertex>& out, const Vec3& centre, const Vec3& halfRight, const Vec3& halfUp,
                       const Vec2& uvMin, const Vec2& uvMax, const Color& color) {
        const DynamicVertex a{centre - halfRight - halfUp, color, uvMin};
        const DynamicVertex b{centre + halfRight - halfUp, color, Vec2(uvMax.x, uvMin.y)};
        const DynamicVertex c{centre + halfRight + halfUp, color, uvMax};
        const DynamicVertex d{centre - halfRight + halfUp, color, Vec2(uvMin.x, uvMax.y)};
        RenderQueue::AppendQuad(out, a, b, c, d);
    }
};

}  // namespace engine
