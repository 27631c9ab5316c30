#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"
#include "game/runner/EndingAreaBase.h"

// An ending area that narrows toward its finish point, drawing the player to the centre line, and
// celebrates with particles for a second of game time.
class CenteredEndingArea final : public EndingAreaBase {
public:
    static constexpr float EndingAnimationDuration = 1.f;

    std::vector<engine::Handle<engine::ParticleSystem>> endingParticles;

    template <class V>
    void Reflect(V& v) {
        EndingAreaBase::Reflect(v);
        v("endingParticles", endingParticles);
    }

    RoadPoint GetPoint(float distance, float offset) const override;

protected:
    void OnEndingAnimationStarted() override;
};
