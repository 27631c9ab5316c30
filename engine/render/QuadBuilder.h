#pragma once
// Appends textured quads to dynamic geometry: particles, sprites, glyphs and line dots.
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/RenderQueue.h"

namespace engine {

class QuadBuilder {
public:
    // The quad centre +- halfRight +- halfUp; uvMin at the -right, -up corner. Same triangles as
    // RenderQueue::AppendQuad.
    static void Append(std::vector<DynamicVertex>& out, const Vec3& centre, const Vec3& halfRight,
                       const Vec3& halfUp, const Vec2& uvMin, const Vec2& uvMax, const Color& color) {
        // Written in place: this runs for every particle and glyph of a frame.
        const size_t first = out.size();
        out.resize(first + 6);
        DynamicVertex* v = &out[first];
        v[0] = {centre - halfRight - halfUp, color, uvMin};
        v[1] = {centre + halfRight - halfUp, color, Vec2(uvMax.x, uvMin.y)};
        v[2] = {centre + halfRight + halfUp, color, uvMax};
        v[3] = v[0];
        v[4] = v[2];
        v[5] = {centre - halfRight + halfUp, color, Vec2(uvMin.x, uvMax.y)};
    }
};

}  // namespace engine
