#pragma once
// A per-scene service (physics world, tween runner, timers, canvases) with hooks in the frame.
namespace engine {

class Scene;

class SceneSystem {
public:
    explicit SceneSystem(Scene& scene) : scene_(scene) {}
    virtual ~SceneSystem() = default;
    SceneSystem(const SceneSystem&) = delete;
    SceneSystem& operator=(const SceneSystem&) = delete;

    Scene& scene() const { return scene_; }

    // Lower runs first within a phase.
    virtual int SystemOrder() const { return 0; }
    // First thing in a frame, after input was gathered and before any start or update (UI routing).
    virtual void OnFrameStart() {}
    // After the components' FixedUpdate of each fixed step (physics steps and reports contacts here).
    virtual void OnFixedStep(float) {}
    // After the components' Update (tweens and timers).
    virtual void OnAfterUpdate() {}
    // After the components' LateUpdate, before deferred destroys.
    virtual void OnAfterLateUpdate() {}
    // At the end of the frame, after deferred destroys.
    virtual void OnFrameEnd() {}

private:
    Scene& scene_;
};

}  // namespace engine
