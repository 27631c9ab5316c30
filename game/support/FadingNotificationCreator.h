#pragma once
#include "engine/core/Object.h"
#include "game/core/Singleton.h"

namespace engine {
class Camera;
}

// Short texts that drift from a point while fading out, in the world or on the canvas, from a
// pool of reusable items.
class FadingNotificationCreator final : public Singleton<FadingNotificationCreator> {
public:
    float MinNotificationInterval = 0.1f;

    template <class V>
    void Reflect(V& v) {
        v("MinNotificationInterval", MinNotificationInterval);
    }

    bool IsInitialized() const { return isInitialized_; }
    // Takes the main camera; the first notification always passes the interval test.
    void Initialize();

private:
    engine::Handle<engine::Camera> _camera;
    float _lastNotificationTime = 0.f;
    bool isInitialized_ = false;
};
