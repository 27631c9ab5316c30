#pragma once
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace engine {
class Camera;
}

// The chase camera: after every frame's updates it eases its view (distance, height, tilt, pan,
// final offset) toward the current settings and sits behind and above a focus point between the
// player and the road's centre line. It also switches the far clip plane with the fog.
class CameraController final : public engine::Component {
public:
    // The views other parts switch between; their values come from the game configuration.
    enum class ViewMode { Menu, Runner, MiniGame, PreEnding };

    float distance = 7.f;
    float height = 2.f;
    float tiltAngle = 20.f;
    float panAngle = 0.f;
    int32_t positionClampFactor = 80;  // focus from the road pivot (0) to the target (100), percent
    engine::Vec3 finalOffset{0.f};
    float positionalTweenSpeed = 10.f;
    float rotationalTweenSpeed = 1.f;
    float shakeAmount = 0.7f;
    float shakeDuration = 1.f;
    float shakeDecrease = 0.1f;
    engine::Handle<engine::Transform> TargetTransform;
    engine::Handle<engine::Transform> PivotTransform;

    template <class V>
    void Reflect(V& v) {
        v("distance", distance);
        v("height", height);
        v("tiltAngle", tiltAngle);
        v("panAngle", panAngle);
        v("positionClampFactor", positionClampFactor);
        v("finalOffset", finalOffset);
        v("positionalTweenSpeed", positionalTweenSpeed);
        v("rotationalTweenSpeed", rotationalTweenSpeed);
        v("shakeAmount", shakeAmount);
        v("shakeDuration", shakeDuration);
        v("shakeDecrease", shakeDecrease);
        v("TargetTransform", TargetTransform);
        v("PivotTransform", PivotTransform);
    }

    // After every other LateUpdate.
    int ExecutionOrder() const override { return 1000; }

    engine::Camera* GameCamera() const;

    // Remembers the settings and the scene's clip and fog distances.
    void Initialize();
    void SetTarget(engine::Transform* targetTransform) { TargetTransform = targetTransform; }
    void SetPivot(engine::Transform* pivotTransform) { PivotTransform = pivotTransform; }
    void ForceUpdateInstantly();
    // A missing distance restores the remembered one; the fog follows the far plane only when asked.
    void SetNearFarClipPlaneDistance(std::optional<float> nearClipDistance,
                                     std::optional<float> farClipDistance, bool adjustFog);
    void ResetParameters();
    void ShakeCamera() { _shakeLeftTime = shakeDuration; }
    void UpdateShake();
    // Distance, height, tilt, pan and the forward offset of a view from the game configuration.
    void ApplyView(ViewMode view);

    engine::Vec3 ShakeVector() const { return _shakeVector; }

protected:
    void LateUpdate() override;

private:
    void ChaseStep(bool instant);

    mutable engine::Handle<engine::Camera> gameCamera_;
    mutable bool cameraLookedUp_ = false;

    float _currentDistance = 0.f;
    float _currentHeight = 0.f;
    float _currentTiltAngle = 0.f;
    float _currentPanAngle = 0.f;
    engine::Vec3 _currentFinalOffset{0.f};
    engine::Vec3 _currentTargetPosition{0.f};
    engine::Quat _currentTargetRotation = engine::math::Identity;

    float _origDistance = 7.f;
    float _origHeight = 2.f;
    float _origTiltAngle = 20.f;
    float _origPanAngle = 0.f;
    int32_t _origPositionClampFactor = 80;
    engine::Vec3 _origFinalOffset{0.f};
    float _origPositionalTweenSpeed = 10.f;
    float _origRotationalTweenSpeed = 1.f;
    float _origNearClipDistance = 0.3f;
    float _origFarClipDistance = 1000.f;
    float _origFogStartDistance = 40.f;
    float _origFogEndDistance = 140.f;

    float _shakeLeftTime = 0.f;
    engine::Vec3 _shakeVector{0.f};
};
