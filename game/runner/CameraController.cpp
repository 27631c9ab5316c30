/*
 * Eases a camera after a target and manages its stored settings, clip planes, fog and shake. The
 * public view fields are goals: ApplyView and ResetParameters write them, and ChaseStep moves the
 * _current values toward them in LateUpdate and places the camera from those. ForceUpdateInstantly
 * skips the easing, for a cut rather than a glide. Initialize must run before settings are
 * changed, since the values it stores are what ResetParameters and SetNearFarClipPlaneDistance
 * restore.
 */
#include "game/runner/CameraController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/SceneRenderSettings.h"
#include "game/core/GameConfigs.h"

namespace {

// Closes a share of the gap per step: rate 10 and dt 0.02 move 20 percent of the way. The clamp
// makes a long frame, such as dt 0.2, land on the goal and not overshoot it.
float Ease(float from, float to, float rate, float dt) {
    return from + (to - from) * std::clamp(rate * dt, 0.f, 1.f);
}

engine::Vec3 Ease(const engine::Vec3& from, const engine::Vec3& to, float rate, float dt) {
    return from + (to - from) * std::clamp(rate * dt, 0.f, 1.f);
}

}  // namespace

engine::Camera* CameraController::GameCamera() const {
    // A failed lookup is remembered too, so an object without a camera is not searched again on
    // each call.
    if (!cameraLookedUp_) {
        gameCamera_ = GetComponent<engine::Camera>();
        cameraLookedUp_ = true;
    }
    return gameCamera_.Get();
}

void CameraController::Initialize() {
    _origDistance = distance;
    _origHeight = height;
    _origTiltAngle = tiltAngle;
    _origPanAngle = panAngle;
    _origPositionClampFactor = positionClampFactor;
    _origFinalOffset = finalOffset;
    _origPositionalTweenSpeed = positionalTweenSpeed;
    _origRotationalTweenSpeed = rotationalTweenSpeed;
    if (const engine::Camera* camera = GameCamera()) {
        _origNearClipDistance = camera->nearClipPlane;
        _origFarClipDistance = camera->farClipPlane;
    } else {
        engine::LogError("\"", gameObject().Path(), "\": the camera controller has no camera on its object");
    }
    const auto& settings = scene().System<engine::SceneRenderSettings>();
    _origFogStartDistance = settings.fogStartDistance;
    _origFogEndDistance = settings.fogEndDistance;
}

void CameraController::ForceUpdateInstantly() {
    if (TargetTransform) ChaseStep(true);
}

void CameraController::SetNearFarClipPlaneDistance(std::optional<float> nearClipDistance,
                                                   std::optional<float> farClipDistance, bool adjustFog) {
    if (engine::Camera* camera = GameCamera()) {
        camera->nearClipPlane = nearClipDistance.value_or(_origNearClipDistance);
        camera->farClipPlane = farClipDistance.value_or(_origFarClipDistance);
    }
    auto& settings = scene().System<engine::SceneRenderSettings>();
    // A far plane of 60 with adjustFog puts the fog between 60 and 60.01; the 0.01 keeps start and
    // end apart. Without a far distance the stored fog returns even if adjustFog is set.
    const bool fogAtFar = farClipDistance && adjustFog;
    settings.fogStartDistance = fogAtFar ? *farClipDistance : _origFogStartDistance;
    settings.fogEndDistance = fogAtFar ? *farClipDistance + 0.01f : _origFogEndDistance;
}

// The view settings go back as goals, so the camera glides there unless ForceUpdateInstantly
// follows. Clip planes and fog are left alone; SetNearFarClipPlaneDistance with two empty
// distances restores them.
void CameraController::ResetParameters() {
    distance = _origDistance;
    height = _origHeight;
    tiltAngle = _origTiltAngle;
    panAngle = _origPanAngle;
    positionClampFactor = _origPositionClampFactor;
    finalOffset = _origFinalOffset;
    positionalTweenSpeed = _origPositionalTweenSpeed;
    rotationalTweenSpeed = _origRotationalTweenSpeed;
    _shakeVector = engine::Vec3(0.f);
}

void CameraController::UpdateShake() {
    if (_shakeLeftTime > 0.f) {
        // The shake weakens linearly: with 0.5 s left of 1 s and an amount of 0.7, the offset
        // stays within a radius of 0.35. The test on shakeDuration avoids a division by 0.
        const float fade = shakeDuration > 0.f ? std::clamp(_shakeLeftTime / shakeDuration, 0.f, 1.f) : 0.f;
        _shakeVector = engine::Random::Global().InsideUnitSphere() * shakeAmount * fade;
        _shakeLeftTime -= engine::Time::DeltaTime();
    } else {
        _shakeLeftTime = 0.f;
        _shakeVector = engine::Vec3(0.f);
    }
}

void CameraController::ApplyView(ViewMode view) {
    const GameConfigs* configs = GameConfigs::Instance;
    if (!configs) {
        engine::LogError("CameraController: no game configuration to read the view from; the view stays");
        return;
    }
    struct View {
        float distance, height, tilt, pan, offsetZ;
    };
    View v{};
    switch (view) {
        case ViewMode::Menu:
            v = {configs->CameraMenuModeDistance, configs->CameraMenuModeHeight,
                 configs->CameraMenuModeTiltAngle, configs->CameraMenuModePanAngle,
                 configs->CameraMenuModeOffsetZ};
            break;
        case ViewMode::Runner:
            v = {configs->CameraRunnerModeDistance, configs->CameraRunnerModeHeight,
                 configs->CameraRunnerModeTiltAngle, configs->CameraRunnerModePanAngle,
                 configs->CameraRunnerModeOffsetZ};
            break;
        case ViewMode::MiniGame:
            v = {configs->CameraMiniGameModeDistance, configs->CameraMiniGameModeHeight,
                 configs->CameraMiniGameModeTiltAngle, configs->CameraMiniGameModePanAngle,
                 configs->CameraMiniGameModeOffsetZ};
            break;
        case ViewMode::PreEnding:
            v = {configs->CameraPreEndingModeDistance, configs->CameraPreEndingModeHeight,
                 configs->CameraPreEndingModeTiltAngle, configs->CameraPreEndingModePanAngle,
                 configs->CameraPreEndingModeOffsetZ};
            break;
    }
    distance = v.distance;
    height = v.height;
    tiltAngle = v.tilt;
    panAngle = v.pan;
    finalOffset.z = v.offsetZ;
}

void CameraController::LateUpdate() {
    // Runs first because ChaseStep adds _shakeVector, and runs without a target too, so that a
    // shake still dies out.
    UpdateShake();
    if (TargetTransform) ChaseStep(false);
}

void CameraController::ChaseStep(bool instant) {
    using engine::Vec3;
    namespace math = engine::math;
    const float dt = engine::Time::DeltaTime();
    if (instant) {
        // The _current values start at 0, so a first view without this branch would ease in from
        // there.
        _currentDistance = distance;
        _currentHeight = height;
        _currentPanAngle = panAngle;
        _currentTiltAngle = tiltAngle;
        _currentFinalOffset = finalOffset;
    } else {
        _currentDistance = Ease(_currentDistance, distance, positionalTweenSpeed, dt);
        _currentHeight = Ease(_currentHeight, height, positionalTweenSpeed, dt);
        _currentPanAngle = Ease(_currentPanAngle, panAngle, rotationalTweenSpeed, dt);
        _currentTiltAngle = Ease(_currentTiltAngle, tiltAngle, rotationalTweenSpeed, dt);
        _currentFinalOffset = Ease(_currentFinalOffset, finalOffset, positionalTweenSpeed, dt);
    }

    const engine::Transform& target = *TargetTransform;
    Vec3 followed = target.Position();
    if (const engine::Transform* pivot = PivotTransform.Get()) {
        // At 80 percent, a target 5 units to the side of the pivot is followed as if it were 4
        // units out, which damps the camera's sideways motion.
        const float toward = std::clamp(static_cast<float>(positionClampFactor) / 100.f, 0.f, 1.f);
        followed = pivot->Position() + (followed - pivot->Position()) * toward;
    }
    const Vec3 focus = followed + math::Up * _currentHeight;

    // Tilt is applied within the panned frame, so it pitches about the view's own sideways axis
    // whatever the pan.
    _currentTargetRotation = target.Rotation() * math::AngleAxis(_currentPanAngle, math::Up) *
                             math::AngleAxis(_currentTiltAngle, math::Right);
    _currentTargetPosition = instant ? focus : Ease(_currentTargetPosition, focus, positionalTweenSpeed, dt);

    engine::Transform& self = transform();
    // For an upright target, distance 7 and tilt 20 put the camera about 6.6 units from the focus
    // horizontally and 2.4 vertically.
    const Vec3 placed = _currentTargetPosition - (_currentTargetRotation * math::Forward) * _currentDistance;
    if (self.Parent())
        self.SetLocalPosition(placed);
    else
        self.SetPosition(placed);
    // Aimed before the final offset and shake are added, so these shift the camera without turning
    // it.
    self.LookAt(_currentTargetPosition);

    Vec3 flatForward = self.Forward();
    // Flattened so that the z offset of a tilted camera moves it level, not up or down.
    flatForward.y = 0.f;
    flatForward = math::Normalize(flatForward);
    self.SetPosition(self.Position() + math::Up * _currentFinalOffset.y +
                     flatForward * _currentFinalOffset.z +
                     glm::cross(flatForward, math::Up) * _currentFinalOffset.x + _shakeVector);
}
