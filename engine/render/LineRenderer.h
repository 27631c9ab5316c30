#pragma once
// A polyline drawn as a ribbon: the dotted aiming arc of a throw, guide lines, trails. Width runs
// from startWidth to endWidth and colour along `colorGradient`, both over the line's length. The
// pattern repeats every dashLength + gapLength: Dashed draws the dashes, Dotted a round dot as wide
// as the line in the middle of each dash; scrollSpeed slides the pattern along the line.
//   {"type": "engine.LineRenderer", "startWidth": 0.15, "pattern": 2, "dashLength": 0.2, "gapLength": 0.25}
// pattern: Solid 0, Dashed 1, Dotted 2.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/render/Gradient.h"
#include "engine/render/Material.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RendererComponent.h"

namespace engine {

enum class LinePattern : uint8_t { Solid, Dashed, Dotted };

class LineRenderer final : public RendererComponent {
public:
    std::vector<Vec3> positions;
    bool useWorldSpace = true;  // else the points are in the object's space
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Gradient colorGradient;
    LinePattern pattern = LinePattern::Solid;
    float dashLength = 0.3f;
    float gapLength = 0.2f;
    float scrollSpeed = 0.f;  // world units per second of game time, toward the last point
    bool faceCamera = true;   // else the ribbon lies flat, facing the object's up
    BlendMode blend = BlendMode::Alpha;
    bool depthTest = true;
    int sortingOrder = 0;

    template <class V>
    void Reflect(V& v) {
        v("positions", positions);
        v("useWorldSpace", useWorldSpace);
        v("startWidth", startWidth);
        v("endWidth", endWidth);
        v("colorGradient", colorGradient);
        v("pattern", pattern);
        v("dashLength", dashLength);
        v("gapLength", gapLength);
        v("scrollSpeed", scrollSpeed);
        v("faceCamera", faceCamera);
        v("blend", blend);
        v("depthTest", depthTest);
        v("sortingOrder", sortingOrder);
    }

    // New points start at the origin.
    void SetPositionCount(int count);
    int PositionCount() const { return int(positions.size()); }
    // An index out of range is logged and ignored.
    void SetPosition(int index, const Vec3& position);
    Vec3 GetPosition(int index) const;
    void SetPositions(std::span<const Vec3> points) { positions.assign(points.begin(), points.end()); }
    // World length of the polyline.
    float Length() const;

    Bounds WorldBounds() const override;
    void Submit(RenderQueue& queue) override;

private:
    struct RibbonPoint {
        Vec3 position;
        Vec3 tangent;
        float distance;
    };

    // World points and their distances along the line.
    void BuildPath() const;
    // The point at `distance` along the line, with the direction of its segment.
    RibbonPoint PointAt(float distance) const;
    float WidthAt(float distance) const;
    void AppendRibbon(float from, float to, const RenderView& view);
    void AppendDot(float at, const RenderView& view);

    mutable std::vector<Vec3> path_;
    mutable std::vector<float> distances_;
    std::vector<RibbonPoint> ribbon_;
    std::vector<DynamicVertex> vertices_;
};

}  // namespace engine
