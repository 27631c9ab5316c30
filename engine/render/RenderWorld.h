#pragma once
// The scene's list of enabled cameras and renderer components, kept by their enable hooks so a
// frame walks only what draws.
#include <vector>

#include "engine/core/SceneSystem.h"

namespace engine {

class Camera;
class RendererComponent;

class RenderWorld final : public SceneSystem {
public:
    explicit RenderWorld(Scene& scene) : SceneSystem(scene) {}

    void Add(RendererComponent& renderer);
    void Remove(RendererComponent& renderer);
    void Add(Camera& camera);
    void Remove(Camera& camera);

    const std::vector<RendererComponent*>& Renderers() const { return renderers_; }
    const std::vector<Camera*>& Cameras() const { return cameras_; }
    // The enabled camera marked main, else the one with the highest depth (earliest enabled on ties).
    Camera* MainCamera() const;

private:
    std::vector<RendererComponent*> renderers_;
    std::vector<Camera*> cameras_;
};

}  // namespace engine
