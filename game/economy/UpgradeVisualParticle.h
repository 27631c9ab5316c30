#pragma once
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"

// The burst played on the player when an upgrade is bought, recoloured with the upgrade's colour;
// it removes itself once its particles are gone.
class UpgradeVisualParticle final : public engine::Component {
public:
    // The first is the root that plays the others.
    std::vector<engine::Handle<engine::ParticleSystem>> particles;

    template <class V>
    void Reflect(V& v) {
        v("particles", particles);
    }

    // Anything coloured takes the primary colour; near-white highlights stay white.
    void ModifyParticleWithColors(const engine::Color& primaryColor, const engine::Color& secondaryColor);
    void Play();
};
