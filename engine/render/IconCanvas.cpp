/*
 * Composites shapes into a square buffer of premultiplied colours, then converts it to 8-bit
 * straight-alpha pixels for a texture. Fill samples a distance function at pixel centres of the
 * unit square and blends the painted colour over what earlier calls left, so the order of Fill
 * calls decides what lies on top. The static distance functions keep no state and serve as
 * building blocks for the shape given to Fill. PaintOnDemand runs the same path later, on a
 * temporary canvas.
 */
#include "engine/render/IconCanvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

// A size below 1 becomes 1. The buffer length is computed from size_, so size_ must stay declared
// before premultiplied_.
IconCanvas::IconCanvas(int size)
    : size_(std::max(size, 1)), premultiplied_(size_t(size_) * size_t(size_), Vec4(0.f)) {}

void IconCanvas::Fill(const Shape& shape, const Paint& paint, float grow, float softness) {
    const float pixel = 1.f / float(size_);
    // The edge is never narrower than a pixel, which also keeps the division below away from zero.
    const float edge = std::max(softness, pixel);
    for (int y = 0; y < size_; ++y) {
        for (int x = 0; x < size_; ++x) {
            const Vec2 p((float(x) + 0.5f) * pixel, (float(y) + 0.5f) * pixel);
            const float d = shape(p) - grow;
            // Coverage is one half on the outline and reaches 1 and 0 half an edge width inside
            // and outside it. With an edge of 0.01, a point 0.0025 outside gets 0.5 - 0.25 = 0.25.
            const float coverage = math::Clamp01(0.5f - d / edge);
            if (coverage <= 0.f) continue;
            const Color c = paint(p);
            const float a = math::Clamp01(c.a) * coverage;
            Vec4& dst = premultiplied_[size_t(y) * size_t(size_) + size_t(x)];
            // Source-over blending on premultiplied values: white at a = 0.5 over opaque black
            // gives 0.5 in each colour channel and alpha 1.
            dst = Vec4(c.r * a, c.g * a, c.b * a, a) + dst * (1.f - a);
        }
    }
}

void IconCanvas::Fill(const Shape& shape, const Color& color, float grow, float softness) {
    Fill(
        shape, [color](Vec2) { return color; }, grow, softness);
}

std::vector<uint8_t> IconCanvas::Pixels() const {
    std::vector<uint8_t> out(premultiplied_.size() * 4);
    const auto byte = [](float v) { return static_cast<uint8_t>(std::lround(math::Clamp01(v) * 255.f)); };
    for (size_t i = 0; i < premultiplied_.size(); ++i) {
        const Vec4 c = premultiplied_[i];
        // Dividing by alpha undoes the premultiplication: red 0.25 at alpha 0.5 is written as 128.
        // Nearly transparent pixels become black instead of dividing by almost zero.
        const float inv = c.w > 1e-6f ? 1.f / c.w : 0.f;
        out[i * 4 + 0] = byte(c.x * inv);
        out[i * 4 + 1] = byte(c.y * inv);
        out[i * 4 + 2] = byte(c.z * inv);
        out[i * 4 + 3] = byte(c.w);
    }
    return out;
}

std::shared_ptr<Texture> IconCanvas::ToTexture(std::string name) const {
    return Texture::Create(size_, size_, TextureFormat::RGBA8, Pixels(), std::move(name));
}

std::shared_ptr<Texture> IconCanvas::PaintOnDemand(int size, std::string name, Painter painter) {
    // Clamped before both uses, so the canvas yields exactly as many pixels as the texture has.
    // The painter runs later, so whatever it captures by reference must still exist then.
    size = std::clamp(size, 1, Texture::MaxSize);
    std::shared_ptr<Texture> texture = Texture::Create(size, size, TextureFormat::RGBA8, {}, std::move(name));
    auto paint = [size, painter = std::move(painter)] {
        IconCanvas canvas(size);
        painter(canvas);
        return canvas.Pixels();
    };
    // The weak pointer keeps a callback held by the texture from owning that texture. This capture
    // copies `paint`, so it has to come before the move below.
    texture->PaintBeforeDraw([weak = std::weak_ptr<Texture>(texture), paint] {
        if (const std::shared_ptr<Texture> alive = weak.lock()) alive->SetPixels(paint());
    });
    texture->SetRepaint(std::move(paint));
    return texture;
}

std::vector<Vec2> IconCanvas::StarPoints(int tips, float outer, float inner, Vec2 centre) {
    std::vector<Vec2> points;
    for (int i = 0; i < tips * 2; ++i) {
        // Corners alternate between outer and inner radius in steps of 180 / tips degrees: five
        // tips give 90 (outer), 126 (inner), 162 (outer). With no tips the list is empty.
        const float a = (90.f + 180.f * float(i) / float(tips)) * math::Deg2Rad;
        const float r = i % 2 == 0 ? outer : inner;
        points.push_back(centre + Vec2(std::cos(a), std::sin(a)) * r);
    }
    return points;
}

float IconCanvas::Circle(Vec2 p, Vec2 centre, float radius) {
    return glm::length(p - centre) - radius;
}

float IconCanvas::Box(Vec2 p, Vec2 centre, Vec2 half, float radius, float degrees) {
    Vec2 q = p - centre;
    if (degrees != 0.f) {
        // The point is turned the opposite way, so the box can be measured as if it were upright.
        const float a = -degrees * math::Deg2Rad, c = std::cos(a), s = std::sin(a);
        q = Vec2(c * q.x - s * q.y, s * q.x + c * q.y);
    }
    // A larger radius would turn the inner box, which the rounding grows from, inside out.
    radius = std::min(radius, std::min(half.x, half.y));
    const Vec2 d = glm::abs(q) - half + Vec2(radius);
    // The first term measures outside the inner box, the second inside it. For half (0.3, 0.2) and
    // radius 0.1, the centre gives 0 - 0.1 - 0.1 = -0.2, the distance to the nearest side.
    return glm::length(glm::max(d, Vec2(0.f))) + std::min(std::max(d.x, d.y), 0.f) - radius;
}

float IconCanvas::Segment(Vec2 p, Vec2 a, Vec2 b, float halfWidth) {
    const Vec2 ab = b - a, ap = p - a;
    const float len2 = glm::dot(ab, ab);
    // Clamping to the ends makes the caps round; when a equals b the stroke becomes a disc.
    const float t = len2 > 0.f ? math::Clamp01(glm::dot(ap, ab) / len2) : 0.f;
    return glm::length(ap - ab * t) - halfWidth;
}

float IconCanvas::Arc(Vec2 p, Vec2 centre, float radius, float startDegrees, float sweepDegrees,
                      float halfWidth) {
    const Vec2 q = p - centre;
    float angle = std::atan2(q.y, q.x) * math::Rad2Deg - startDegrees;
    // fmod keeps the sign of its input, so a second pass is needed to bring -30 to 330.
    angle = std::fmod(std::fmod(angle, 360.f) + 360.f, 360.f);
    if (angle <= sweepDegrees) return std::fabs(glm::length(q) - radius) - halfWidth;
    const auto end = [&](float deg) {
        const float r = deg * math::Deg2Rad;
        return centre + Vec2(std::cos(r), std::sin(r)) * radius;
    };
    // Beyond the sweep, the nearest part of the arc is one of its two ends, which rounds the caps.
    const float d =
        std::min(glm::length(p - end(startDegrees)), glm::length(p - end(startDegrees + sweepDegrees)));
    return d - halfWidth;
}

float IconCanvas::Polygon(Vec2 p, std::span<const Vec2> points) {
    // Too few corners enclose nothing, so the result is a distance well outside.
    if (points.size() < 3) return 1.f;
    float best = glm::dot(p - points[0], p - points[0]);
    bool inside = false;
    // j trails i and starts at the last corner, so the closing edge is included.
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Vec2 e = points[j] - points[i], w = p - points[i];
        // The tiny minimum avoids dividing by zero when two neighbouring corners coincide.
        const Vec2 b = w - e * math::Clamp01(glm::dot(w, e) / std::max(glm::dot(e, e), 1e-12f));
        best = std::min(best, glm::dot(b, b));
        // Even-odd crossing test along +x.
        if ((points[i].y > p.y) != (points[j].y > p.y) &&
            p.x <
                (points[j].x - points[i].x) * (p.y - points[i].y) / (points[j].y - points[i].y) + points[i].x)
            inside = !inside;
    }
    return (inside ? -1.f : 1.f) * std::sqrt(best);
}

IconCanvas::Paint IconCanvas::VerticalGradient(const Color& bottom, const Color& top, float y0, float y1) {
    return [=](Vec2 p) { return Color::Lerp(bottom, top, math::InverseLerp(y0, y1, p.y)); };
}

}  // namespace engine
