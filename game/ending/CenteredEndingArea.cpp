#include "game/ending/CenteredEndingArea.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/time/TimerScheduler.h"

namespace {
// Never quite nothing, so offsets keep meaning at the finish.
constexpr float MinimumWidth = 0.01f;
}  // namespace

RoadPoint CenteredEndingArea::GetPoint(float distance, float offset) const {
    const float o = std::clamp(offset, -1.f, 1.f);
    const float t = Progress(distance);
    const engine::Vec3 centre = StartPosition() + (FinishPosition() - StartPosition()) * t;
    const float width = std::max(roadWidth * (1.f - t), MinimumWidth);
    return MakePoint(distance, t, centre + RoadRight() * (o * width * 0.5f), width);
}

void CenteredEndingArea::OnEndingAnimationStarted() {
    for (const auto& handle : endingParticles)
        if (engine::ParticleSystem* particles = handle.Get()) particles->Play();
    // Owned by the area: a level unloaded meanwhile drops the timer with it.
    scene().System<engine::TimerScheduler>().Schedule(
        EndingAnimationDuration, [this] { EndingAnimationFinished(); }, this);
}
