/*
 * Draws the interface's basic shapes and icons in code and registers them as named sprites. The
 * shape functions return a signed distance in unit-square coordinates, negative inside, and are
 * combined by union and subtraction. Painters fill a canvas from those distances, and the small
 * factories wrap a painter into a sprite. RegisterAll ties each name to its sprite.
 */
#include "game/ui/UISprites.h"

#include <array>
#include <cmath>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Format.h"
#include "engine/core/Math.h"
#include "engine/render/IconCanvas.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteLibrary.h"

namespace {

using engine::Color;
using engine::IconCanvas;
using engine::Vec2;

constexpr Vec2 Centre{0.5f, 0.5f};

// A square picture painted when first drawn.
engine::Sprite Picture(const std::string& name, int size, IconCanvas::Painter painter) {
    return engine::Sprite::FromTexture(IconCanvas::PaintOnDemand(size, name, std::move(painter)), name);
}

engine::Sprite Sliced(engine::Sprite sprite, float borderPixels) {
    sprite.border = engine::Vec4(borderPixels);
    return sprite;
}

// A rounded box filling the square, its corners `radiusPixels` round, for slicing.
engine::Sprite RoundedBox(const std::string& name, int size, float radiusPixels) {
    // The size of one pixel in unit-square lengths. At 128 pixels a radius of 40 becomes 0.3125,
    // and the box stops one pixel short of each side. The corner curve therefore ends 41 pixels
    // in, and the border of 42 keeps it out of the stretched part.
    const float px = 1.f / float(size);
    return Sliced(Picture(name, size,
                          [=](IconCanvas& canvas) {
                              canvas.Fill(
                                  [=](Vec2 p) {
                                      return IconCanvas::Box(p, Centre, Vec2(0.5f - px), radiusPixels * px);
                                  },
                                  Color::White());
                          }),
                  radiusPixels + 2.f);
}

void PaintDisc(IconCanvas& canvas) {
    // The margin of 1/256 is one pixel at the size of 256 that both disc sprites use.
    canvas.Fill([](Vec2 p) { return IconCanvas::Circle(p, Centre, 0.5f - 1.f / 256.f); }, Color::White());
}

// A left-to-right pill with a white knob, drawn in the middle band of the square.
engine::Sprite Switch(const std::string& name, Color track, float knobX) {
    engine::Sprite sprite = Picture(name, 256, [=](IconCanvas& canvas) {
        // The corner radius equals the half height, which makes the ends full half circles.
        canvas.Fill([](Vec2 p) { return IconCanvas::Box(p, Centre, Vec2(0.48f, 0.23f), 0.23f); }, track);
        // The faint dark knob goes first, so that the white one painted next covers its middle.
        canvas.Fill([=](Vec2 p) { return IconCanvas::Circle(p, Vec2(knobX, 0.5f), 0.185f); },
                    Color(0.f, 0.f, 0.f, 0.15f), 0.f, 0.04f);
        canvas.Fill([=](Vec2 p) { return IconCanvas::Circle(p, Vec2(knobX, 0.5f), 0.185f); }, Color::White());
    });
    // Keeps only the middle half of the height, so the sprite is twice as wide as it is tall. The
    // track spans 0.27 to 0.73 vertically and fits inside the cut.
    sprite.uvMin = Vec2(0.f, 0.25f);
    sprite.uvMax = Vec2(1.f, 0.75f);
    return sprite;
}

// Eight teeth sit 45 degrees apart. Each reaches from 0.245 to 0.395 from the centre and so
// overlaps the disc of radius 0.27, which leaves no gap. The hole is cut last, from the joined
// shape.
float Gear(Vec2 p) {
    float d = IconCanvas::Circle(p, Centre, 0.27f);
    for (int i = 0; i < 8; ++i) {
        const float degrees = 45.f * float(i);
        const float r = degrees * engine::math::Deg2Rad;
        const Vec2 at = Centre + Vec2(std::cos(r), std::sin(r)) * 0.32f;
        d = IconCanvas::Union(d, IconCanvas::Box(p, at, Vec2(0.075f, 0.065f), 0.02f, degrees));
    }
    return IconCanvas::Subtract(d, IconCanvas::Circle(p, Centre, 0.12f));
}

// Joins a body outline, symmetric about the middle height, with two arcs around the same centre at
// radii 0.14 and 0.27.
float Speaker(Vec2 p) {
    const std::array<Vec2, 6> body = {Vec2(0.16f, 0.40f), Vec2(0.30f, 0.40f), Vec2(0.50f, 0.22f),
                                      Vec2(0.50f, 0.78f), Vec2(0.30f, 0.60f), Vec2(0.16f, 0.60f)};
    float d = IconCanvas::Polygon(p, body);
    d = IconCanvas::Union(d, IconCanvas::Arc(p, Vec2(0.5f, 0.5f), 0.14f, -45.f, 90.f, 0.035f));
    return IconCanvas::Union(d, IconCanvas::Arc(p, Vec2(0.5f, 0.5f), 0.27f, -45.f, 90.f, 0.035f));
}

float Vibrate(Vec2 p) {
    // Subtracting the smaller box leaves a frame, 0.06 thick at the sides and 0.07 at the top and
    // bottom.
    float d = IconCanvas::Subtract(IconCanvas::Box(p, Centre, Vec2(0.15f, 0.27f), 0.05f),
                                   IconCanvas::Box(p, Centre, Vec2(0.09f, 0.2f), 0.02f));
    for (const float side : {-1.f, 1.f}) {
        // The inner strokes fall at x 0.25 and 0.75, the outer and shorter ones at 0.15 and 0.85.
        const float x = 0.5f + side * 0.25f;
        d = IconCanvas::Union(d, IconCanvas::Segment(p, Vec2(x, 0.36f), Vec2(x, 0.64f), 0.03f));
        const float x2 = 0.5f + side * 0.35f;
        d = IconCanvas::Union(d, IconCanvas::Segment(p, Vec2(x2, 0.42f), Vec2(x2, 0.58f), 0.03f));
    }
    return d;
}

// Two thick strokes along the diagonals; the one-value Vec2 sets both coordinates.
float Cross(Vec2 p) {
    return IconCanvas::Union(IconCanvas::Segment(p, Vec2(0.28f), Vec2(0.72f), 0.07f),
                             IconCanvas::Segment(p, Vec2(0.28f, 0.72f), Vec2(0.72f, 0.28f), 0.07f));
}

// Twelve wedges from the centre, fading outwards.
void PaintSunburst(IconCanvas& canvas) {
    constexpr int rays = 12;
    const auto wedge = [](Vec2 p) {
        const Vec2 q = p - Centre;
        const float step = 360.f / rays;
        float angle = std::atan2(q.y, q.x) * engine::math::Rad2Deg;
        // Folds every direction into one 30 degree step around its middle. The second fmod handles
        // negative angles: -10 becomes 20, then 5. With a half width of 7.5 that lies inside a
        // wedge, so wedges and gaps are 15 degrees each.
        angle = std::fmod(std::fmod(angle, step) + step, step) - step * 0.5f;
        // Distance to the wedge's edge in unit-square lengths, negative inside.
        const float half = step * 0.25f;
        // Angle times radius is an arc length, which stands in for the straight distance to the
        // edge.
        return (std::fabs(angle) - half) * engine::math::Deg2Rad * glm::length(q);
    };
    canvas.Fill(wedge, [](Vec2 p) {
        // Reaches zero at distance 0.5, the middle of each side. Squaring steepens the falloff: at
        // distance 0.25 the alpha is 0.25, not 0.5.
        const float fade = engine::math::Clamp01(1.f - glm::length(p - Centre) * 2.f);
        return Color(1.f, 1.f, 1.f, fade * fade);
    });
}

// The painter runs later, when the picture is first drawn, so it owns the shape instead of
// referring to the caller's.
engine::Sprite Glyph(const std::string& name, IconCanvas::Shape shape) {
    return Picture(name, 128,
                   [shape = std::move(shape)](IconCanvas& canvas) { canvas.Fill(shape, Color::White()); });
}

}  // namespace

void UISprites::RegisterAll() {
    // The static's initialiser runs once, so further calls register nothing again.
    static const bool registered = [] {
        engine::SpriteLibrary::Register("ui/rounded", RoundedBox("ui/rounded", 128, 40.f));
        engine::SpriteLibrary::Register("ui/roundedSmall", RoundedBox("ui/roundedSmall", 64, 20.f));
        // The same disc as the circle below, but sliced: borders of 126 on 256 pixels leave 4 in
        // the middle to stretch, and the round ends keep their shape.
        engine::SpriteLibrary::Register("ui/pill", Sliced(Picture("ui/pill", 256, PaintDisc), 126.f));
        engine::SpriteLibrary::Register("ui/circle", Picture("ui/circle", 256, PaintDisc));
        engine::SpriteLibrary::Register("ui/switchOn",
                                        Switch("ui/switchOn", Color::FromRgb(0x43C463), 0.73f));
        engine::SpriteLibrary::Register("ui/switchOff",
                                        Switch("ui/switchOff", Color::FromRgb(0xC9CED8), 0.27f));
        engine::SpriteLibrary::Register("ui/sunburst", Picture("ui/sunburst", 512, PaintSunburst));
        engine::SpriteLibrary::Register("ui/gear", Glyph("ui/gear", Gear));
        engine::SpriteLibrary::Register("ui/speaker", Glyph("ui/speaker", Speaker));
        engine::SpriteLibrary::Register("ui/vibrate", Glyph("ui/vibrate", Vibrate));
        engine::SpriteLibrary::Register("ui/close", Glyph("ui/close", Cross));
        return true;
    }();
    (void)registered;
}
