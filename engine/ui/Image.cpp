/*
 * Turns a sprite into quads for the canvas. Populate picks the rectangle, then emits nine-slice
 * pieces, a partly filled quad or one whole quad. Quads are appended, so whatever the caller
 * already gathered stays. Positions and texture coordinates are cut by the same fractions, except
 * in slices squeezed by a small rectangle.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The largest rectangle of the sprite's aspect centred in `rect`.
Rect FitAspect(const Rect& rect, const Vec2& spriteSize) {
    // Guards the divisions below; without a usable size there is no aspect to keep.
    if (spriteSize.x <= 0.f || spriteSize.y <= 0.f || rect.width <= 0.f || rect.height <= 0.f) return rect;
    const float aspect = spriteSize.x / spriteSize.y;
    // Tries full width first, then falls back to full height. A 200x100 sprite in a 100x20
    // rectangle gives 100x50, which is too tall, so it becomes 40x20.
    Vec2 size{rect.width, rect.width / aspect};
    if (size.y > rect.height) size = {rect.height * aspect, rect.height};
    const Vec2 c = rect.Center();
    return {c.x - size.x * 0.5f, c.y - size.y * 0.5f, size.x, size.y};
}

}  // namespace

float Image::ClampedFill() const {
    // NaN is tested apart because comparisons with it are false, so a clamp may let it through.
    return std::isnan(fillAmount) ? 0.f : math::Clamp01(fillAmount);
}

void Image::Populate(const Rect& bounds, std::vector<UIQuad>& out) {
    const Texture* texture = sprite.texture.get();
    const Rect rect = preserveAspect && type != Type::Sliced ? FitAspect(bounds, sprite.PixelSize()) : bounds;
    // A sliced image without a texture or border falls through to one stretched quad, still
    // ignoring preserveAspect.
    if (type == Type::Sliced && texture && sprite.border != Vec4(0.f)) {
        PopulateSliced(rect, out);
        return;
    }
    UIQuad q{rect, sprite.uvMin, sprite.uvMax, color, texture};
    if (type == Type::Filled) {
        const float fill = ClampedFill();
        if (fill <= 0.f) return;
        const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
        const bool fromEnd = fillOrigin == FillOrigin::End;
        Vec2 min = rect.Min(), max = rect.Max();
        Vec2 uvMin = sprite.uvMin, uvMax = sprite.uvMax;
        // The texture range shrinks with the rectangle, so the sprite is uncovered, not squashed.
        // Over x 0 to 200 with fill 0.25, End keeps 150 to 200 and the last quarter of the
        // texture.
        if (fromEnd) {
            min[axis] = max[axis] - (max[axis] - min[axis]) * fill;
            uvMin[axis] = uvMax[axis] - (uvMax[axis] - uvMin[axis]) * fill;
        } else {
            max[axis] = min[axis] + (max[axis] - min[axis]) * fill;
            uvMax[axis] = uvMin[axis] + (uvMax[axis] - uvMin[axis]) * fill;
        }
        q.rect = Rect::MinMax(min, max);
        q.uvMin = uvMin;
        q.uvMax = uvMax;
    }
    out.push_back(q);
}

// Requires a texture, which Populate checks before calling.
void Image::PopulateSliced(const Rect& rect, std::vector<UIQuad>& out) const {
    const Vec2 texSize{float(sprite.texture->Width()), float(sprite.texture->Height())};
    // Border in canvas units equals texture pixels; shrink it evenly when the rectangle is too small.
    Vec2 lo{sprite.border.x, sprite.border.y}, hi{sprite.border.z, sprite.border.w};
    for (int a = 0; a < 2; ++a) {
        const float total = lo[a] + hi[a];
        const float size = std::fabs(rect.Size()[a]);
        // Borders of 30 and 30 in a width of 40 scale by 40/60 to 20 each, so opposite corners
        // meet instead of overlapping.
        if (total > size && total > 0.f) {
            lo[a] *= size / total;
            hi[a] *= size / total;
        }
    }
    const float xs[4] = {rect.XMin(), rect.XMin() + lo.x, rect.XMax() - hi.x, rect.XMax()};
    const float ys[4] = {rect.YMin(), rect.YMin() + lo.y, rect.YMax() - hi.y, rect.YMax()};
    // Texture cuts use the unshrunk border, so squeezed corners still show their whole artwork.
    const float us[4] = {sprite.uvMin.x, sprite.uvMin.x + sprite.border.x / texSize.x,
                         sprite.uvMax.x - sprite.border.z / texSize.x, sprite.uvMax.x};
    const float vs[4] = {sprite.uvMin.y, sprite.uvMin.y + sprite.border.y / texSize.y,
                         sprite.uvMax.y - sprite.border.w / texSize.y, sprite.uvMax.y};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            // Drops empty cells, such as the middle column when the borders take up the full
            // width.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            out.push_back({Rect::MinMax({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}),
                           {us[i], vs[j]},
                           {us[i + 1], vs[j + 1]},
                           color,
                           sprite.texture.get()});
        }
    }
}

}  // namespace engine
