#pragma once
// The scene's light, fog and background: scene.System<SceneRenderSettings>(). The defaults are the
// game's bright daytime look.
#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneSystem.h"

namespace engine {

class SceneRenderSettings final : public SceneSystem {
public:
    explicit SceneRenderSettings(Scene& scene) : SceneSystem(scene) {}

    // Hemisphere ambient: surfaces facing up get the sky colour, facing down the ground colour.
    Color ambientSkyColor = Color::FromRgb(0x8C9CB4);
    Color ambientGroundColor = Color::FromRgb(0x5C5450);
    // The one directional light: the direction its light travels, from above and in front.
    Vec3 lightDirection = math::Normalize(Vec3(-0.35f, -0.8f, 0.5f));
    Color lightColor = Color::FromRgb(0xFFF4E0);
    float lightIntensity = 0.62f;

    // Linear fog between the start and end distances from the camera.
    bool fog = true;
    float fogStartDistance = 40.f;
    float fogEndDistance = 140.f;
    Color fogColor = Color::FromRgb(0xCFE6F7);

    // Background: a vertical gradient from the horizon (clearColor) to skyTopColor, or flat clearColor.
    Color clearColor = Color::FromRgb(0xCFE6F7);
    bool skyGradient = true;
    Color skyTopColor = Color::FromRgb(0x6FB3EA);

    template <class V>
    void Reflect(V& v) {
        v("ambientSkyColor", ambientSkyColor);
        v("ambientGroundColor", ambientGroundColor);
        v("lightDirection", lightDirection);
        v("lightColor", lightColor);
        v("lightIntensity", lightIntensity, FieldMarks::Ranged(0.f, 4.f));
        v("fog", fog);
        v("fogStartDistance", fogStartDistance);
        v("fogEndDistance", fogEndDistance);
        v("fogColor", fogColor);
        v("clearColor", clearColor);
        v("skyGradient", skyGradient);
        v("skyTopColor", skyTopColor);
    }
};

}  // namespace engine
