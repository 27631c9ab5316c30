#pragma once
// A 2D rectangle by its minimum corner and size; screen rectangles are in pixels, origin bottom-left.
#include <algorithm>

#include "engine/core/Math.h"

namespace engine {

struct Rect {
    float x = 0.f, y = 0.f, width = 0.f, height = 0.f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    static Rect MinMax(const Vec2& min, const Vec2& max) {
        return {min.x, min.y, max.x - min.x, max.y - min.y};
    }

    float XMin() const { return x; }
    float YMin() const { return y; }
    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + width, y + height}; }
    Vec2 Size() const { return {width, height}; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    bool Contains(const Vec2& p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool Overlaps(const Rect& o) const {
        return o.x < XMax() && o.XMax() > x && o.y < YMax() && o.YMax() > y;
    }
    // The common part; an empty rectangle (zero size) when they do not overlap.
    Rect Intersection(const Rect& o) const {
        const Vec2 lo = glm::max(Min(), o.Min());
        const Vec2 hi = glm::max(lo, glm::min(Max(), o.Max()));
        return MinMax(lo, hi);
    }

    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
