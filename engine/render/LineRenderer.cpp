/*
 * Turns a polyline into quads at each Submit: points go to world space with running distances, and
 * the line is then cut by distance into a ribbon, dashes or dots. path_ and distances_ are
 * parallel scratch lists refilled by BuildPath; PointAt, WidthAt and the Append methods rely on
 * them being current. Length and WorldBounds refill them too, although they are const. Width,
 * colour and u follow the fraction of the whole length, so a dash continues the line's taper and
 * gradient instead of restarting them.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/BasicIcons.h"
#include "engine/render/QuadBuilder.h"

namespace engine {
namespace {

// A pattern finer than this would only make a flood of triangles.
constexpr float MinPeriod = 1e-3f;

// Looked up once and then shared by all line renderers.
const IconRegion& Dot() {
    static const IconRegion disc = BasicIcons::Region(BasicIcons::Disc);
    return disc;
}
// Limits the pattern loop in Submit; a line longer than this many periods stays undrawn past that
// point. With a period of 0.5 that is about 2048 units.
constexpr int MaxPieces = 4096;

}  // namespace

void LineRenderer::SetPositionCount(int count) {
    positions.resize(size_t(std::max(count, 0)), Vec3(0.f));
}

void LineRenderer::SetPosition(int index, const Vec3& position) {
    if (index < 0 || size_t(index) >= positions.size()) {
        LogError("LineRenderer on '", gameObject().Path(), "': no point ", index, " (it has ",
                 positions.size(), ")");
        return;
    }
    positions[size_t(index)] = position;
}

Vec3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && size_t(index) < positions.size() ? positions[size_t(index)] : Vec3(0.f);
}

void LineRenderer::BuildPath() const {
    path_.clear();
    distances_.clear();
    const Mat4& m = transform().LocalToWorldMatrix();
    for (const Vec3& p : positions) {
        // A point that is not finite is left out and its neighbours are joined directly, so path_
        // can be shorter than `positions`.
        if (!math::IsFinite(p)) continue;
        const Vec3 world = useWorldSpace ? p : Vec3(m * Vec4(p, 1.f));
        distances_.push_back(path_.empty() ? 0.f : distances_.back() + glm::length(world - path_.back()));
        path_.push_back(world);
    }
}

float LineRenderer::Length() const {
    BuildPath();
    return distances_.empty() ? 0.f : distances_.back();
}

LineRenderer::RibbonPoint LineRenderer::PointAt(float distance) const {
    const auto it = std::upper_bound(distances_.begin(), distances_.end(), distance);
    // The clamp keeps both i - 1 and i valid and needs at least two path points. For distances 0,
    // 2, 5, a distance of 3 gives i = 2 and t = 1/3; a distance of 5 finds the end, is pulled back
    // to i = 2 and gives t = 1.
    const size_t i = std::clamp<size_t>(size_t(it - distances_.begin()), 1, path_.size() - 1);
    const float span = distances_[i] - distances_[i - 1];
    const float t = span > 0.f ? (distance - distances_[i - 1]) / span : 0.f;
    return {glm::mix(path_[i - 1], path_[i], math::Clamp01(t)), math::Normalize(path_[i] - path_[i - 1]),
            distance};
}

float LineRenderer::WidthAt(float distance) const {
    const float length = distances_.back();
    return std::max(0.f, math::Lerp(startWidth, endWidth, length > 0.f ? distance / length : 0.f));
}

void LineRenderer::AppendRibbon(float from, float to, const RenderView& view) {
    ribbon_.clear();
    ribbon_.push_back(PointAt(from));
    for (size_t i = 1; i + 1 < path_.size(); ++i) {
        // Corners exactly at `from` or `to` are skipped because PointAt already supplies both
        // ends.
        if (distances_[i] <= from || distances_[i] >= to) continue;
        // Interior corners take the mean direction, so neighbouring pieces meet.
        const Vec3 tangent = math::Normalize(math::Normalize(path_[i] - path_[i - 1]) +
                                             math::Normalize(path_[i + 1] - path_[i]));
        ribbon_.push_back({path_[i], tangent, distances_[i]});
    }
    ribbon_.push_back(PointAt(to));

    const float length = distances_.back();
    const Vec3 flatNormal = transform().Up();
    const auto side = [&](const RibbonPoint& p) {
        // When facing the camera, the normal is the line of sight to this very point, so the
        // ribbon twists along its length to stay turned to the viewer.
        const Vec3 normal = faceCamera ? p.position - view.position : flatNormal;
        Vec3 s = math::Normalize(glm::cross(normal, p.tangent));
        // A line running along its normal, such as straight away from the camera, has no sideways
        // direction of its own.
        if (s == math::Zero) s = view.right;
        return s * (WidthAt(p.distance) * 0.5f);
    };
    const auto vertex = [&](const RibbonPoint& p, const Vec3& offset, float v) {
        const float u = length > 0.f ? p.distance / length : 0.f;
        return DynamicVertex{p.position + offset, colorGradient.Evaluate(u), Vec2(u, v)};
    };
    // Each side vector is shared by the quads before and after its point, which keeps their edges
    // joined.
    Vec3 previousSide = side(ribbon_[0]);
    for (size_t i = 1; i < ribbon_.size(); ++i) {
        const Vec3 s = side(ribbon_[i]);
        const RibbonPoint& a = ribbon_[i - 1];
        const RibbonPoint& b = ribbon_[i];
        RenderQueue::AppendQuad(vertices_, vertex(a, -previousSide, 0.f), vertex(b, -s, 0.f),
                                vertex(b, s, 1.f), vertex(a, previousSide, 1.f));
        previousSide = s;
    }
}

void LineRenderer::AppendDot(float at, const RenderView& view) {
    const IconRegion& disc = Dot();
    const RibbonPoint p = PointAt(at);
    const float half = WidthAt(at) * 0.5f;
    const float length = distances_.back();
    const Color color = colorGradient.Evaluate(length > 0.f ? at / length : 0.f);
    Vec3 right = view.right, up = view.up;
    if (!faceCamera) {
        const Vec3 normal = transform().Up();
        right = math::Normalize(glm::cross(normal, p.tangent));
        up = p.tangent;
        if (right == math::Zero) right = view.right;
    }
    QuadBuilder::Append(vertices_, p.position, right * half, up * half, disc.uvMin, disc.uvMax, color);
}

Bounds LineRenderer::WorldBounds() const {
    BuildPath();
    if (path_.empty()) return Bounds(transform().Position(), Vec3(0.f));
    Bounds b(path_[0], Vec3(0.f));
    for (const Vec3& p : path_) b.Encapsulate(p);
    // The path has no thickness, so the larger width is added to take in the ribbon's edges.
    b.Expand(std::max(startWidth, endWidth));
    return b;
}

void LineRenderer::Submit(RenderQueue& queue) {
    const Bounds bounds = WorldBounds();  // builds the path
    // The size test must come first, since back() needs a non-empty list and PointAt needs two
    // points.
    if (path_.size() < 2 || distances_.back() <= 0.f || !queue.view.IsVisible(bounds)) return;
    const RenderView& view = queue.view;
    const float length = distances_.back();
    vertices_.clear();
    if (pattern == LinePattern::Solid) {
        AppendRibbon(0.f, length, view);
    } else {
        const float dash = std::max(dashLength, 0.f);
        const float period = std::max(dash + std::max(gapLength, 0.f), MinPeriod);
        // Reducing the scroll in double keeps it precise when game time is large.
        const float phase = float(std::fmod(Time::GameTime() * double(scrollSpeed), double(period)));
        int pieces = 0;
        // Starting one period early covers the partly scrolled-in piece. With dash 0.3, gap 0.2
        // and phase 0.25, the first start is -0.25, and its dash is clipped to 0 .. 0.05.
        for (float start = phase - period; start < length && pieces < MaxPieces; start += period, ++pieces) {
            if (pattern == LinePattern::Dotted) {
                const float centre = start + dash * 0.5f;
                // A dot is drawn whole or not at all, depending on its centre, so it may overhang
                // the line's ends.
                if (centre >= 0.f && centre <= length) AppendDot(centre, view);
            } else {
                const float a = std::max(start, 0.f), b = std::min(start + dash, length);
                if (b > a) AppendRibbon(a, b, view);
            }
        }
    }
    const Texture* texture = pattern == LinePattern::Dotted ? Dot().texture.get() : nullptr;
    queue.AddDynamic(vertices_, texture, blend, sortingOrder, depthTest);
}

}  // namespace engine
