/*
 * Paints the game's icons from code and registers a painter under each name in the shared atlas. A
 * shape is a function giving the signed distance from a point to an outline, negative inside, so
 * the smaller of two distances joins shapes and subtracting a number swells one. Coordinates run
 * from 0 to 1 with y upwards. The painters fill their layers from back to front, so the order of
 * the Fill calls decides what stays visible.
 */
#include "game/support/GameIcons.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/render/BasicIcons.h"
#include "engine/render/IconAtlas.h"
#include "engine/render/IconCanvas.h"

namespace {

using engine::Color;
using engine::IconCanvas;
using engine::Vec2;
namespace math = engine::math;
using Shape = IconCanvas::Shape;
constexpr Vec2 Centre(0.5f, 0.5f);

Color Rgb(uint32_t rgb, float alpha = 1.f) {
    return Color::FromRgb(rgb, alpha);
}

// Draws the union of `shape` with a dark rim first, then fills it.
void Outlined(IconCanvas& c, const Shape& shape, const IconCanvas::Paint& fill, const Color& rim,
              float rimWidth) {
    // The rim is the whole shape swollen by rimWidth; the fill then covers all but its outer band,
    // so the two calls can't be swapped.
    c.Fill(shape, rim, rimWidth);
    c.Fill(shape, fill);
}

void PaintCoin(IconCanvas& c) {
    using C = IconCanvas;
    // A shadow set 0.012 lower: its bottom is at 0.028 and the coin's at 0.045, so a thin crescent
    // shows below. At the top the coin reaches 0.955 and covers it.
    c.Fill([](Vec2 p) { return C::Circle(p, Centre - Vec2(0.f, 0.012f), 0.46f); }, Rgb(0x9A5A00, 0.5f));
    c.Fill([](Vec2 p) { return C::Circle(p, Centre, 0.455f); },
           C::VerticalGradient(Rgb(0xD98200), Rgb(0xFFC93C)));
    c.Fill([](Vec2 p) { return C::Circle(p, Centre, 0.375f); },
           C::VerticalGradient(Rgb(0xFFB300), Rgb(0xFFE372)));
    // Taking the absolute distance turns the disc into a ring, here 0.011 to either side of radius
    // 0.33.
    c.Fill([](Vec2 p) { return std::fabs(C::Circle(p, Centre, 0.33f)) - 0.011f; }, Rgb(0xE59A00, 0.8f));
    // The dollar sign: two arcs make the S, a bar runs through it; a pale copy below embosses it.
    const auto dollar = [](Vec2 offset) -> Shape {
        // Captured by value because the returned shape outlives this call. Moving the sample point
        // back by the offset moves the drawing forward by it.
        return [offset](Vec2 p) {
            p -= offset;
            // Arcs take a start angle and a sweep in degrees, anticlockwise. The lower arc is the
            // upper one turned half round the centre: 20 + 180 = 200, and 0.567 and 0.433 lie
            // equally far from 0.5.
            const float s = C::Union(C::Arc(p, {0.5f, 0.567f}, 0.088f, 20.f, 250.f, 0.033f),
                                     C::Arc(p, {0.5f, 0.433f}, 0.088f, 200.f, 250.f, 0.033f));
            return C::Union(s, C::Segment(p, {0.5f, 0.285f}, {0.5f, 0.715f}, 0.022f));
        };
    };
    c.Fill(dollar(Vec2(0.008f, -0.012f)), Rgb(0xFFF2B0, 0.9f));
    c.Fill(dollar(Vec2(0.f)), Rgb(0xC77700));
    // Radius 0.415 is midway between the face at 0.375 and the coin's edge at 0.455, so the glint
    // lies on the border, at the upper left.
    c.Fill([](Vec2 p) { return C::Arc(p, Centre, 0.415f, 105.f, 70.f, 0.016f); }, Rgb(0xFFFFFF, 0.7f));
}

void PaintDice(IconCanvas& c, int pips) {
    using C = IconCanvas;
    c.Fill([](Vec2 p) { return C::Box(p, Centre, {0.42f, 0.42f}, 0.1f); }, Rgb(0xB9BDCC));
    // The face is smaller than the tile behind it and sits 0.018 higher, which leaves a thicker
    // grey edge below. The pips are shifted by the same amount.
    c.Fill(
        [](Vec2 p) {
            return C::Box(p, Centre + Vec2(0.f, 0.018f), {0.4f, 0.39f}, 0.09f);
        },
        C::VerticalGradient(Rgb(0xE9ECF4), Rgb(0xFFFFFF)));
    constexpr float d = 0.2f;
    std::vector<Vec2> spots;
    // The pips build up: odd counts get the middle one, 2 and more a diagonal, 4 and more the
    // other, 6 the middle row. Five is 1 + 2 + 2.
    if (pips % 2 == 1) spots.push_back({0.f, 0.f});
    if (pips >= 2) spots.insert(spots.end(), {{-d, d}, {d, -d}});
    if (pips >= 4) spots.insert(spots.end(), {{d, d}, {-d, -d}});
    if (pips == 6) spots.insert(spots.end(), {{-d, 0.f}, {d, 0.f}});
    const Color pip = pips == 1 ? Rgb(0xE8384F) : Rgb(0x2B2D42);
    for (const Vec2 s : spots)
        c.Fill([s](Vec2 p) { return C::Circle(p, Centre + Vec2(0.f, 0.018f) + s, 0.072f); }, pip);
}

// One coloured piece of a gun; its place in the list is its place in the paint order.
struct GunPart {
    Shape shape;
    Color color;
};

// A side view facing right: a dark rim around the union of the parts, then each part, then a glint.
void PaintGun(IconCanvas& c, const std::vector<GunPart>& parts, const Shape& glint) {
    // Holds parts by reference, so it must not be used after this call. Starting from 1, well
    // outside, an empty list draws no rim.
    const Shape all = [&parts](Vec2 p) {
        float d = 1.f;
        for (const GunPart& part : parts) d = std::min(d, part.shape(p));
        return d;
    };
    // One rim round the union keeps dark lines from appearing where the parts meet.
    c.Fill(all, Rgb(0x1B1E26), 0.022f);
    for (const GunPart& part : parts) c.Fill(part.shape, part.color);
    c.Fill(glint, Rgb(0xFFFFFF, 0.35f));
}

void PaintPistol(IconCanvas& c) {
    using C = IconCanvas;
    // Static, so the captureless lambda below can use it. Subtracting 0.025 there swells the
    // polygon and rounds its corners.
    static const std::array<Vec2, 4> grip = {Vec2(0.25f, 0.58f), Vec2(0.45f, 0.58f), Vec2(0.40f, 0.21f),
                                             Vec2(0.21f, 0.23f)};
    PaintGun(c,
             {{[](Vec2 p) { return C::Polygon(p, grip) - 0.025f; }, Rgb(0x2F333E)},
              {[](Vec2 p) {
                   return C::Arc(p, {0.53f, 0.53f}, 0.075f, 180.f, 180.f, 0.018f);
               },
               Rgb(0x2F333E)},
              {[](Vec2 p) {
                   return C::Box(p, {0.535f, 0.625f}, {0.31f, 0.08f}, 0.03f);
               },
               Rgb(0x4A5262)},
              {[](Vec2 p) {
                   return C::Box(p, {0.87f, 0.61f}, {0.035f, 0.05f}, 0.015f);
               },
               Rgb(0x3A404D)}},
             [](Vec2 p) {
                 return C::Box(p, {0.54f, 0.685f}, {0.27f, 0.011f}, 0.01f);
             });
}

void PaintRifle(IconCanvas& c) {
    using C = IconCanvas;
    // The stock ends at x 0.27, just past the body's left side at 0.43 - 0.17 = 0.26, and the body
    // is painted later, so the joint is hidden.
    static const std::array<Vec2, 4> stock = {Vec2(0.05f, 0.40f), Vec2(0.27f, 0.51f), Vec2(0.27f, 0.64f),
                                              Vec2(0.05f, 0.61f)};
    PaintGun(c,
             {{[](Vec2 p) { return C::Polygon(p, stock) - 0.015f; }, Rgb(0x3A404D)},
              {[](Vec2 p) {
                   return C::Box(p, {0.33f, 0.45f}, {0.035f, 0.09f}, 0.015f, 15.f);
               },
               Rgb(0x2F333E)},
              {[](Vec2 p) {
                   return C::Box(p, {0.49f, 0.42f}, {0.042f, 0.11f}, 0.015f, -12.f);
               },
               Rgb(0x2F333E)},
              {[](Vec2 p) {
                   return C::Box(p, {0.77f, 0.605f}, {0.19f, 0.024f}, 0.01f);
               },
               Rgb(0x2F333E)},
              {[](Vec2 p) {
                   return C::Box(p, {0.43f, 0.585f}, {0.17f, 0.075f}, 0.02f);
               },
               Rgb(0x4A5262)},
              {[](Vec2 p) {
                   return C::Box(p, {0.67f, 0.595f}, {0.09f, 0.045f}, 0.015f);
               },
               Rgb(0x59627A)},
              {[](Vec2 p) {
                   return C::Box(p, {0.44f, 0.705f}, {0.11f, 0.032f}, 0.03f);
               },
               Rgb(0x2F333E)}},
             [](Vec2 p) {
                 return C::Box(p, {0.43f, 0.64f}, {0.15f, 0.01f}, 0.01f);
             });
}

void PaintShotgun(IconCanvas& c) {
    using C = IconCanvas;
    static const std::array<Vec2, 4> stock = {Vec2(0.05f, 0.36f), Vec2(0.29f, 0.50f), Vec2(0.29f, 0.63f),
                                              Vec2(0.05f, 0.57f)};
    // The long box starts at x 0.70 - 0.245 = 0.455, but the body, painted after it, reaches 0.50
    // and hides that end.
    PaintGun(c,
             {{[](Vec2 p) { return C::Polygon(p, stock) - 0.02f; }, Rgb(0xA0652C)},
              {[](Vec2 p) {
                   return C::Box(p, {0.34f, 0.46f}, {0.035f, 0.075f}, 0.015f, 20.f);
               },
               Rgb(0x8A5424)},
              {[](Vec2 p) {
                   return C::Box(p, {0.70f, 0.625f}, {0.245f, 0.034f}, 0.015f);
               },
               Rgb(0x3A404D)},
              {[](Vec2 p) {
                   return C::Box(p, {0.39f, 0.575f}, {0.11f, 0.07f}, 0.02f);
               },
               Rgb(0x4A5262)},
              {[](Vec2 p) {
                   return C::Box(p, {0.66f, 0.54f}, {0.12f, 0.038f}, 0.03f);
               },
               Rgb(0xB8773A)}},
             [](Vec2 p) {
                 return C::Box(p, {0.70f, 0.645f}, {0.22f, 0.008f}, 0.008f);
             });
}

void PaintLock(IconCanvas& c) {
    using C = IconCanvas;
    // The legs start at x 0.5 ± 0.16, where the half circle ends, and run down to y 0.44, below
    // the body's top at 0.53. The body must be painted second to hide their ends.
    const Shape shackle = [](Vec2 p) {
        const float arc = C::Arc(p, {0.5f, 0.57f}, 0.16f, 0.f, 180.f, 0.05f);
        return C::Union(arc, C::Union(C::Segment(p, {0.34f, 0.57f}, {0.34f, 0.44f}, 0.05f),
                                      C::Segment(p, {0.66f, 0.57f}, {0.66f, 0.44f}, 0.05f)));
    };
    Outlined(c, shackle, IconCanvas::VerticalGradient(Rgb(0x8B94A8), Rgb(0xD3D9E6)), Rgb(0x464D5E), 0.02f);
    const Shape body = [](Vec2 p) { return C::Box(p, {0.5f, 0.31f}, {0.29f, 0.22f}, 0.06f); };
    Outlined(c, body, IconCanvas::VerticalGradient(Rgb(0xEFA200), Rgb(0xFFD84D)), Rgb(0x9A5800), 0.022f);
    static const std::array<Vec2, 4> slot = {Vec2(0.47f, 0.34f), Vec2(0.53f, 0.34f), Vec2(0.555f, 0.19f),
                                             Vec2(0.445f, 0.19f)};
    c.Fill(
        [](Vec2 p) {
            return C::Union(C::Circle(p, {0.5f, 0.36f}, 0.055f), C::Polygon(p, slot));
        },
        Rgb(0x7A4300));
}

// The arrow points up; left and right turn the painted plane about the centre.
void PaintArrow(IconCanvas& c, float turnDegrees) {
    using C = IconCanvas;
    static const std::array<Vec2, 7> arrow = {Vec2(0.5f, 0.88f),  Vec2(0.84f, 0.52f), Vec2(0.63f, 0.52f),
                                              Vec2(0.63f, 0.14f), Vec2(0.37f, 0.14f), Vec2(0.37f, 0.52f),
                                              Vec2(0.16f, 0.52f)};
    const float a = turnDegrees * math::Deg2Rad, cs = std::cos(a), sn = std::sin(a);
    // This turns the sample point, so the picture turns the other way. At -90 degrees the point
    // (0.12, 0.5) is looked up at (0.5, 0.88), the tip, so the arrow points left.
    const auto turn = [=](Vec2 p) {
        const Vec2 q = p - Centre;
        return Centre + Vec2(cs * q.x - sn * q.y, sn * q.x + cs * q.y);
    };
    const Shape shape = [=](Vec2 p) { return C::Polygon(turn(p), arrow) - 0.025f; };
    // Shading follows the turned point, so the tip stays the light end in each direction.
    const IconCanvas::Paint paint = [=](Vec2 p) {
        return Color::Lerp(Rgb(0xDDE5F2), Rgb(0xFFFFFF), math::InverseLerp(0.1f, 0.9f, turn(p).y));
    };
    Outlined(c, shape, paint, Rgb(0x1D2433, 0.9f), 0.035f);
}

void PaintCheck(IconCanvas& c) {
    using C = IconCanvas;
    const Shape tick = [](Vec2 p) {
        return C::Union(C::Segment(p, {0.2f, 0.53f}, {0.41f, 0.30f}, 0.075f),
                        C::Segment(p, {0.41f, 0.30f}, {0.80f, 0.72f}, 0.075f));
    };
    Outlined(c, tick, IconCanvas::VerticalGradient(Rgb(0x25A846), Rgb(0x63E585)), Rgb(0x16692B), 0.03f);
}

void PaintHand(IconCanvas& c) {
    using C = IconCanvas;
    const Shape glove = [](Vec2 p) {
        float d = C::Segment(p, {0.42f, 0.46f}, {0.42f, 0.85f}, 0.072f);
        d = C::Union(d, C::Box(p, {0.53f, 0.35f}, {0.19f, 0.16f}, 0.1f));
        // These three circles are the folded fingers; the creases at x 0.59 and 0.695 fall between
        // their centres.
        d = C::Union(d, C::Circle(p, {0.535f, 0.495f}, 0.066f));
        d = C::Union(d, C::Circle(p, {0.645f, 0.48f}, 0.063f));
        d = C::Union(d, C::Circle(p, {0.74f, 0.445f}, 0.058f));
        return C::Union(d, C::Segment(p, {0.37f, 0.33f}, {0.255f, 0.455f}, 0.058f));
    };
    const Shape cuff = [](Vec2 p) { return C::Box(p, {0.55f, 0.135f}, {0.165f, 0.065f}, 0.03f); };
    // The rim goes round glove and cuff together, so that no dark line crosses the hand where they
    // meet.
    c.Fill([&](Vec2 p) { return C::Union(glove(p), cuff(p)); }, Rgb(0x232834), 0.032f);
    c.Fill(cuff, IconCanvas::VerticalGradient(Rgb(0x2E7FE0), Rgb(0x5AAEFF)));
    c.Fill(glove, IconCanvas::VerticalGradient(Rgb(0xE6DFD6), Rgb(0xFFFFFF), 0.2f, 0.8f));
    // Creases between the folded fingers.
    for (const float x : {0.59f, 0.695f})
        c.Fill([x](Vec2 p) { return C::Segment(p, {x, 0.47f}, {x, 0.42f}, 0.007f); }, Rgb(0x9A9590));
}

void PaintStar(IconCanvas& c) {
    // The star shape holds these by reference, so they must live until the drawing is done.
    const std::vector<Vec2> pts = IconCanvas::StarPoints(5, 0.43f, 0.19f, {0.5f, 0.48f});
    const Shape star = [&pts](Vec2 p) { return IconCanvas::Polygon(p, pts) - 0.02f; };
    Outlined(c, star, IconCanvas::VerticalGradient(Rgb(0xFFA800), Rgb(0xFFE45C)), Rgb(0xC86E00), 0.032f);
}

}  // namespace

void GameIcons::RegisterAll() {
    // The static's initialiser runs on the first call only, so later calls can't register a name
    // twice or shift the numbers.
    static const bool registered = [] {
        engine::IconAtlas& atlas = engine::IconAtlas::Shared();
        // In text sprite order: <sprite=0> is the money icon.
        atlas.Register("coin", PaintCoin);
        // Numbers 1 to 6 match the pips, and pistol follows as 7; a picture inserted before others
        // would renumber those after it.
        for (int pips = 1; pips <= 6; ++pips)
            atlas.Register("dice" + std::to_string(pips), [pips](IconCanvas& c) { PaintDice(c, pips); });
        atlas.Register("pistol", PaintPistol);
        atlas.Register("rifle", PaintRifle);
        atlas.Register("shotgun", PaintShotgun);
        atlas.Register("lock", PaintLock);
        atlas.Register("arrowUp", [](IconCanvas& c) { PaintArrow(c, 0.f); });
        atlas.Register("arrowLeft", [](IconCanvas& c) { PaintArrow(c, -90.f); });
        atlas.Register("arrowRight", [](IconCanvas& c) { PaintArrow(c, 90.f); });
        atlas.Register("check", PaintCheck);
        atlas.Register("hand", PaintHand);
        atlas.Register("star", PaintStar);
        engine::BasicIcons::Register(atlas);
        return true;
    }();
    (void)registered;
}
