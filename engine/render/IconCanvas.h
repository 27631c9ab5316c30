#pragma once
// A small painter for procedural icons: shapes are signed distance functions over the unit square
// (y up, negative inside), so every edge comes out antialiased and outlines are the same shape grown.
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class IconCanvas {
public:
    using Shape = std::function<float(Vec2)>;
    using Paint = std::function<Color(Vec2)>;
    // Draws a whole picture onto a fresh canvas.
    using Painter = std::function<void(IconCanvas&)>;

    explicit IconCanvas(int size);

    int Size() const { return size_; }
    // Paints `shape` grown by `grow` over what is there. `softness` widens the edge (unit-square
    // lengths; 0 gives a one-pixel antialiased edge).
    void Fill(const Shape& shape, const Paint& paint, float grow = 0.f, float softness = 0.f);
    void Fill(const Shape& shape, const Color& color, float grow = 0.f, float softness = 0.f);
    // Straight-alpha RGBA pixels, bottom row first.
    std::vector<uint8_t> Pixels() const;
    std::shared_ptr<Texture> ToTexture(std::string name) const;
    // A size x size texture that `painter` fills in only when a renderer first draws it.
    static std::shared_ptr<Texture> PaintOnDemand(int size, std::string name, Painter painter);

    // Distance functions.
    static float Circle(Vec2 p, Vec2 centre, float radius);
    // A box of half-size `half` with corners rounded by `radius`, turned by `degrees` about its centre.
    static float Box(Vec2 p, Vec2 centre, Vec2 half, float radius = 0.f, float degrees = 0.f);
    // A stroke of half-width `halfWidth` from a to b with round ends.
    static float Segment(Vec2 p, Vec2 a, Vec2 b, float halfWidth);
    // A stroke along the circle arc from `startDegrees` sweeping `sweepDegrees` counter-clockwise.
    static float Arc(Vec2 p, Vec2 centre, float radius, float startDegrees, float sweepDegrees,
                     float halfWidth);
    // A closed polygon (any winding, may be concave).
    static float Polygon(Vec2 p, std::span<const Vec2> points);
    // The corners of a star with `tips` points, the first pointing up, for Polygon.
    static std::vector<Vec2> StarPoints(int tips, float outer, float inner, Vec2 centre);
    static float Union(float a, float b) { return std::min(a, b); }
    static float Subtract(float a, float b) { return std::max(a, -b); }

    // Vertical gradient from `bottom` at y0 to `top` at y1.
    static Paint VerticalGradient(const Color& bottom, const Color& top, float y0 = 0.f, float y1 = 1.f);

private:
    int size_;
    std::vector<Vec4> premultiplied_;  // bottom row first
};

}  // namespace engine
