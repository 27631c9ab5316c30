/*
 * Redraws an arc between two transforms on each update, so the curve follows either end as it
 * moves. Show stores the ends and activates the line's object, Start sizes the line, and Update
 * writes the points once both ends and the line resolve.
 */
#include "game/minigame/Trajectory.h"

#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"

engine::Vec3 Trajectory::ArcPoint(const engine::Vec3& start, const engine::Vec3& end, int j) {
    // With 15 points, j = 6 and j = 7 give 7/15 and 8/15, where the sine lifts the arc by about
    // 1.99.
    const float t = static_cast<float>(j + 1) / static_cast<float>(PointCount);
    return start + (end - start) * t +
           engine::math::Up * (ArcHeight * std::sin(std::numbers::pi_v<float> * t));
}

void Trajectory::Show(engine::Transform& start, engine::Transform& end) {
    startTransform = &start;
    endTransform = &end;
    if (engine::LineRenderer* line = lineRenderer.Get()) line->gameObject().SetActive(true);
}

void Trajectory::Hide() {
    if (engine::LineRenderer* line = lineRenderer.Get()) line->gameObject().SetActive(false);
}

void Trajectory::Start() {
    if (engine::LineRenderer* line = lineRenderer.Get()) line->SetPositionCount(PointCount);
}

void Trajectory::Update() {
    const engine::Transform* start = startTransform.Get();
    const engine::Transform* end = endTransform.Get();
    engine::LineRenderer* line = lineRenderer.Get();
    if (!start || !end || !line) return;
    for (int j = 0; j < PointCount; ++j)
        positions_[static_cast<size_t>(j)] = ArcPoint(start->Position(), end->Position(), j);
    line->SetPositions(positions_);
}
