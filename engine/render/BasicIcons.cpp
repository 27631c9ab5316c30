/*
 * Paints white shapes from signed distances around the centre of a unit square and adds them to
 * the icon atlas on demand. Region goes through Atlas, which registers the shapes first, so
 * callers need no setup call.
 */
#include "engine/render/BasicIcons.h"

#include <string>

namespace engine {
namespace {

constexpr Vec2 Centre(0.5f, 0.5f);

void PaintSoftDot(IconCanvas& c) {
    c.Fill([](Vec2 p) { return IconCanvas::Circle(p, Centre, 0.49f); },
           [](Vec2 p) {
               // Smoothstep falloff: alpha is 1 at the centre, 0.5 at distance 0.24 and 0 from
               // 0.48, just inside the 0.49 outline, so no hard rim shows.
               const float t = math::Clamp01(1.f - glm::length(p - Centre) / 0.48f);
               return Color(1.f, 1.f, 1.f, t * t * (3.f - 2.f * t));
           });
}

void PaintDisc(IconCanvas& c) {
    c.Fill([](Vec2 p) { return IconCanvas::Circle(p, Centre, 0.45f); }, Color::White());
}

void PaintRing(IconCanvas& c) {
    // The absolute distance to a circle of radius 0.37, less 0.05, leaves a band from 0.32 to
    // 0.42.
    c.Fill([](Vec2 p) { return std::fabs(IconCanvas::Circle(p, Centre, 0.37f)) - 0.05f; }, Color::White(),
           0.f, 0.05f);
}

void PaintSparkle(IconCanvas& c) {
    const std::vector<Vec2> points = IconCanvas::StarPoints(4, 0.47f, 0.085f, Centre);
    c.Fill([](Vec2 p) { return IconCanvas::Circle(p, Centre, 0.12f); }, Color(1.f, 1.f, 1.f, 0.6f), 0.f,
           0.16f);
    c.Fill([&points](Vec2 p) { return IconCanvas::Polygon(p, points); }, Color::White());
}

}  // namespace

void BasicIcons::Register(IconAtlas& atlas) {
    const std::pair<std::string_view, void (*)(IconCanvas&)> shapes[] = {
        {SoftDot, PaintSoftDot}, {Disc, PaintDisc}, {Ring, PaintRing}, {Sparkle, PaintSparkle}};
    for (const auto& [name, paint] : shapes)
        if (!atlas.Find(name)) atlas.Register(std::string(name), paint);
}

IconAtlas& BasicIcons::Atlas() {
    IconAtlas& atlas = IconAtlas::Shared();
    // Register adds Sparkle last, so finding it stands for the whole set.
    if (!atlas.Find(Sparkle)) Register(atlas);
    return atlas;
}

IconRegion BasicIcons::Region(std::string_view shape) {
    IconAtlas& atlas = Atlas();
    return atlas.Region(atlas.Find(shape).value_or(-1));
}

}  // namespace engine
