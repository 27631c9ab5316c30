#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"

// The dotted arc of a throw, from the die to its aim marker.
class Trajectory final : public engine::Component {
public:
    static constexpr int PointCount = 15;
    static constexpr float ArcHeight = 2.f;

    engine::Handle<engine::LineRenderer> lineRenderer;
    engine::Handle<engine::Transform> endTransform;
    engine::Handle<engine::Transform> startTransform;

    template <class V>
    void Reflect(V& v) {
        v("lineRenderer", lineRenderer);
        v("endTransform", endTransform);
        v("startTransform", startTransform);
    }

    const std::array<engine::Vec3, PointCount>& Positions() const { return positions_; }
    // Point j of the arc: one step past the start for j = 0, the end itself for the last.
    static engine::Vec3 ArcPoint(const engine::Vec3& start, const engine::Vec3& end, int j);
    void Show(engine::Transform& start, engine::Transform& end);
    void Hide();

protected:
    void Start() override;
    void Update() override;

private:
    std::array<engine::Vec3, PointCount> positions_{};
};
