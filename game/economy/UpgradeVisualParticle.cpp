/*
 * Recolours a group of particle systems and plays them as an effect that cleans up after itself.
 * The list's first entry has a special role: it alone is started, and its end triggers the
 * removal.
 */
#include "game/economy/UpgradeVisualParticle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Gradient.h"

namespace {

constexpr float AlmostWhite = 0.97f;

// All three channels must reach the threshold: (0.98, 0.98, 0.5) is a yellow and gets recoloured.
// Alpha plays no part.
bool IsAlmostWhite(const engine::Color& c) {
    return c.r >= AlmostWhite && c.g >= AlmostWhite && c.b >= AlmostWhite;
}

}  // namespace

void UpgradeVisualParticle::ModifyParticleWithColors(const engine::Color& primaryColor,
                                                     const engine::Color&) {
    for (const auto& handle : particles) {
        engine::ParticleSystem* system = handle.Get();
        if (!system) continue;
        if (!IsAlmostWhite(system->startColor)) system->startColor = primaryColor;
        // The keys are edited in a copy and a new gradient is built from it. Each key keeps its
        // own alpha, so the fade over a particle's lifetime survives.
        std::vector<engine::Gradient::Key> keys = system->colorOverLifetime.Keys();
        for (auto& key : keys)
            if (!IsAlmostWhite(key.color))
                key.color = engine::Color(primaryColor.r, primaryColor.g, primaryColor.b, key.color.a);
        system->colorOverLifetime = engine::Gradient(std::move(keys));
    }
}

void UpgradeVisualParticle::Play() {
    engine::ParticleSystem* root = particles.empty() ? nullptr : particles.front().Get();
    if (!root) {
        engine::LogError("\"", gameObject().Path(),
                         "\": the upgrade effect has no particle system; it is removed");
        scene().Destroy(&gameObject());
        return;
    }
    // Set before playing, so that even a very short effect is removed when it stops.
    root->stopAction = engine::ParticleStopAction::Destroy;
    root->Play();
}
