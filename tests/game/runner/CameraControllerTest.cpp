/*
 * Builds small scenes around a CameraController, steps time by hand and checks where the camera
 * stands, where it looks and which clip and fog values are in force. The tests share one pattern:
 * prepare a rig, hand over a target, snap to a settled view with ForceUpdateInstantly(), change
 * something and run a frame to see how far the view eased. Expected positions come from a separate
 * formula, so the controller is not compared with its own arithmetic, except where two rigs are
 * compared with each other. Time, the configuration pointer and the random generator are global,
 * so they are set up again before they matter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/SceneRenderSettings.h"
#include "game/core/GameConfigs.h"
#include "game/runner/CameraController.h"
#include "support/VectorExpect.h"

namespace {

using engine::Vec3;
namespace math = engine::math;

using testsupport::ExpectNear;

// A camera chasing a target at (2, 0, 10) whose road pivot is at (0, 0, 10); the scene's fog runs
// from 40 to 140 and the camera clips at 0.3 and 500.
struct CameraRig {
    engine::Scene scene;
    GameConfigs configs;
    engine::Camera* camera;
    CameraController* controller;
    engine::Transform* target;
    engine::Transform* pivot;

    // Distance, height, tilt, clip planes and fog are all set before Initialize(), because the
    // tests expect the controller to return to exactly these values later: 10, 2 and 30 on
    // ResetParameters(), 0.3, 500, 40 and 140 when the clip override is lifted.
    CameraRig() {
        engine::Time::Reset();
        GameConfigs::Instance = &configs;
        engine::GameObject* cam = scene.CreateGameObject("Camera");
        cam->transform().SetPosition({0.f, 50.f, -50.f});
        camera = cam->AddComponent<engine::Camera>();
        camera->nearClipPlane = 0.3f;
        camera->farClipPlane = 500.f;
        controller = cam->AddComponent<CameraController>();
        auto& fog = scene.System<engine::SceneRenderSettings>();
        fog.fogStartDistance = 40.f;
        fog.fogEndDistance = 140.f;
        target = &scene.CreateGameObject("Player")->transform();
        target->SetPosition({2.f, 0.f, 10.f});
        pivot = &scene.CreateGameObject("RoadPivot")->transform();
        pivot->SetPosition({0.f, 0.f, 10.f});
        controller->distance = 10.f;
        controller->height = 2.f;
        controller->tiltAngle = 30.f;
        controller->Initialize();
    }
    // The configuration is a member and dies with the rig, so the global pointer must not outlive
    // it. With two rigs alive the pointer names the one built last, and the first one destroyed
    // clears it.
    ~CameraRig() { GameConfigs::Instance = nullptr; }

    // Passing false leaves the pivot unset, which makes the target itself the focus.
    void Follow(bool withPivot = true) {
        controller->TargetTransform = target;
        if (withPivot) controller->PivotTransform = pivot;
    }
    // Time has to advance before the tick, so that the components update with this frame's
    // duration.
    void Step(float dt = 1.f / 60.f) {
        engine::Time::Advance(dt);
        scene.Tick();
    }
    Vec3 CameraPosition() const { return controller->transform().Position(); }
    engine::SceneRenderSettings& Fog() { return scene.System<engine::SceneRenderSettings>(); }
};

// Where the camera sits for a focus point, distance and tilt (no pan, no offset).
Vec3 Expected(const Vec3& focus, float distance, float tiltDegrees) {
    // The view direction is (0, -sin t, cos t), and the camera stands that direction times the
    // distance behind the focus. For focus (1.6, 2, 10), distance 10 and tilt 30 this gives (1.6,
    // 2 + 5, 10 - 8.66), or about (1.6, 7, 1.34).
    const float t = tiltDegrees * math::Deg2Rad;
    return focus - Vec3(0.f, -std::sin(t), std::cos(t)) * distance;
}

// Neither the instant path nor the per-frame path may write a position while the target is unset;
// the tolerance of 0 demands the exact starting values.
TEST(CameraController, WithoutATargetNothingMoves) {
    CameraRig r;
    r.controller->ForceUpdateInstantly();
    r.Step();
    r.Step();
    ExpectNear(r.CameraPosition(), {0.f, 50.f, -50.f}, 0.f, "the camera stays where it was");
}

TEST(CameraController, InstantUpdatePlacesTheCameraBehindAndAboveTheFocus) {
    CameraRig r;
    r.Follow();
    r.controller->ForceUpdateInstantly();
    const Vec3 focus{1.6f, 2.f, 10.f};  // 80 % from the pivot to the target, raised by the height
    ExpectNear(r.CameraPosition(), Expected(focus, 10.f, 30.f), 1e-4f, "position");
    ExpectNear(r.controller->transform().Forward(), math::Normalize(focus - r.CameraPosition()), 1e-4f,
               "it looks at the focus");
}

TEST(CameraController, FocusLiesBetweenPivotAndTargetByTheClampedFactor) {
    struct Case {
        const char* name;
        int factor;
        bool withPivot;
        // Pivot and target differ only in x, 0 against 2, so the expected value is 2 times the
        // clamped percentage: 50 gives 1, and 250 is held at 100 and gives 2.
        float focusX;
    };
    const Case cases[] = {
        {"below 0 acts as 0", -50, true, 0.f},
        {"0 is the pivot", 0, true, 0.f},
        {"half way", 50, true, 1.f},
        {"the default 80", 80, true, 1.6f},
        {"100 is the target", 100, true, 2.f},
        {"above 100 acts as 100", 250, true, 2.f},
        {"without a pivot the factor does not matter", 0, false, 2.f},
        {"without a pivot, 80", 80, false, 2.f},
    };
    for (const Case& c : cases) {
        // A new rig for each case keeps an earlier focus from leaking into the next one.
        CameraRig r;
        r.controller->positionClampFactor = c.factor;
        r.Follow(c.withPivot);
        r.controller->ForceUpdateInstantly();
        ExpectNear(r.CameraPosition(), Expected({c.focusX, 2.f, 10.f}, 10.f, 30.f), 1e-4f, c.name);
    }
}

TEST(CameraController, ViewParametersEaseAtTheirOwnRates) {
    CameraRig r;
    r.Follow();
    // Snapping first fixes the start of the easing at distance 10 and tilt 30; the new values
    // below are then only goals that the next frame moves toward.
    r.controller->ForceUpdateInstantly();
    r.controller->distance = 16.f;
    r.controller->tiltAngle = 60.f;
    r.Step();
    // Distance at positionalTweenSpeed 10: a sixth of the way; tilt at rotationalTweenSpeed 1: a sixtieth.
    const float distance = 10.f + 6.f / 6.f;
    // Each share is speed times frame time: 10/60 of a gap of 6 brings the distance to 11, and
    // 1/60 of a gap of 30 brings the tilt to 30.5.
    const float tilt = 30.f + 30.f / 60.f;
    ExpectNear(r.CameraPosition(), Expected({1.6f, 2.f, 10.f}, distance, tilt), 1e-3f, "one eased frame");
}

TEST(CameraController, FocusEasesTowardAMovedTarget) {
    CameraRig r;
    r.Follow(false);
    r.controller->ForceUpdateInstantly();
    r.target->SetPosition({2.f, 0.f, 16.f});
    r.Step();
    // The focus had 6 units to go in z, from 10 to 16, and 10/60 of that is 1, hence 11. Its y of
    // 2 is the height above a target at y 0.
    ExpectNear(r.CameraPosition(), Expected({2.f, 2.f, 11.f}, 10.f, 30.f), 1e-3f,
               "a sixth of the way to the new focus");
}

// Pan and offset are in play here, which Expected() does not cover, so a rig that snaps serves as
// the reference for one that eases.
TEST(CameraController, LongFrameJumpsToTheTargets) {
    CameraRig instant, eased;
    for (CameraRig* r : {&instant, &eased}) {
        // At a speed of 1 the angles would cover only a third of their gap in the longest frame
        // and the rigs would differ.
        r->controller->rotationalTweenSpeed = 5.f;  // 5 x 1/3 s >= 1
        r->Follow();
        r->controller->ForceUpdateInstantly();
        r->controller->distance = 20.f;
        r->controller->height = 5.f;
        r->controller->tiltAngle = 45.f;
        r->controller->panAngle = 10.f;
        r->controller->finalOffset = {1.f, 2.f, 3.f};
        r->target->SetPosition({4.f, 1.f, 30.f});
    }
    instant.controller->ForceUpdateInstantly();
    eased.Step(1.f);  // clamped to the longest frame, 1/3 s
    ExpectNear(eased.CameraPosition(), instant.CameraPosition(), 1e-4f, "eased values reached their targets");
    ExpectNear(eased.controller->transform().Forward(), instant.controller->transform().Forward(), 1e-4f,
               "aim");
}

TEST(CameraController, ForwardOffsetMovesWithoutTurning) {
    CameraRig plain, offset;
    // With no pan the flattened forward is +z, so the offset shows up unchanged as one up and
    // three ahead. Moving along the tilted forward instead would give only about 2.6 in z and also
    // lower the camera.
    offset.controller->finalOffset = {0.f, 1.f, 3.f};
    for (CameraRig* r : {&plain, &offset}) {
        r->Follow();
        r->controller->ForceUpdateInstantly();
    }
    ExpectNear(offset.CameraPosition(), plain.CameraPosition() + Vec3(0.f, 1.f, 3.f), 1e-4f,
               "up by y, along the flattened forward by z");
    ExpectNear(offset.controller->transform().Forward(), plain.controller->transform().Forward(), 1e-5f,
               "the aim is taken before the offset");
}

TEST(CameraController, PreEndingClipAndFogAndTheirRestoration) {
    CameraRig r;
    auto& fog = r.Fog();
    // An empty optional stands for the camera's own value, so near stays at 0.3. With adjustFog
    // the fog starts at the far plane and ends 0.01 beyond it, which keeps the end greater than
    // the start.
    r.controller->SetNearFarClipPlaneDistance(std::nullopt, 300.f, true);
    EXPECT_FLOAT_EQ(r.camera->nearClipPlane, 0.3f);
    EXPECT_FLOAT_EQ(r.camera->farClipPlane, 300.f);
    EXPECT_FLOAT_EQ(fog.fogStartDistance, 300.f);
    EXPECT_FLOAT_EQ(fog.fogEndDistance, 300.01f);

    r.controller->SetNearFarClipPlaneDistance(std::nullopt, 300.f, false);
    EXPECT_FLOAT_EQ(r.camera->farClipPlane, 300.f);
    EXPECT_FLOAT_EQ(fog.fogStartDistance, 40.f) << "without adjustFog the fog is the scene's own";
    EXPECT_FLOAT_EQ(fog.fogEndDistance, 140.f);

    // Every call starts from the remembered values, not from the previous call: far returns to 500
    // although it was 300 just before, and without a far override the fog is left at its own
    // distances even with adjustFog set.
    r.controller->SetNearFarClipPlaneDistance(1.f, std::nullopt, true);
    EXPECT_FLOAT_EQ(r.camera->nearClipPlane, 1.f);
    EXPECT_FLOAT_EQ(r.camera->farClipPlane, 500.f);
    EXPECT_FLOAT_EQ(fog.fogStartDistance, 40.f);

    r.controller->SetNearFarClipPlaneDistance(std::nullopt, std::nullopt, true);
    EXPECT_FLOAT_EQ(r.camera->nearClipPlane, 0.3f);
    EXPECT_FLOAT_EQ(r.camera->farClipPlane, 500.f);
    EXPECT_FLOAT_EQ(fog.fogEndDistance, 140.f);
}

TEST(CameraController, LeavingThePreEndingViewRestoresClipAtOnceWhileTheViewEases) {
    CameraRig r;
    // Known distances give a known gap: from 6 toward 18, one frame covers a sixth of 12 and ends
    // at 8.
    r.configs.CameraPreEndingModeDistance = 6.f;
    r.configs.CameraMiniGameModeDistance = 18.f;
    r.Follow();
    r.controller->ApplyView(CameraController::ViewMode::PreEnding);
    r.controller->SetNearFarClipPlaneDistance(std::nullopt, r.configs.CameraPreEndingModeFarClipDistance,
                                              true);
    r.controller->ForceUpdateInstantly();
    EXPECT_FLOAT_EQ(r.camera->farClipPlane, r.configs.CameraPreEndingModeFarClipDistance);

    // ApplyView() only sets new goals and the frame below eases toward them, whereas the clip
    // planes and fog switch without easing.
    r.controller->ApplyView(CameraController::ViewMode::MiniGame);
    r.controller->SetNearFarClipPlaneDistance(std::nullopt, std::nullopt, true);
    r.Step();
    EXPECT_FLOAT_EQ(r.camera->farClipPlane, 500.f);
    EXPECT_FLOAT_EQ(r.Fog().fogStartDistance, 40.f);
    const float tilt = r.configs.CameraMiniGameModeTiltAngle;  // equal in both views
    const Vec3 focus{1.6f, r.configs.CameraMiniGameModeHeight, 10.f};
    ExpectNear(r.CameraPosition(), Expected(focus, 6.f + 12.f / 6.f, tilt), 1e-3f,
               "the distance is still easing");
}

TEST(CameraController, ViewsComeFromTheConfiguration) {
    CameraRig r;
    // The configuration is edited after the controller was initialized, so these checks also
    // require ApplyView() to read it at the time of the call.
    r.configs.CameraMenuModeDistance = 15.f;
    r.configs.CameraMenuModeHeight = 3.f;
    r.configs.CameraMenuModeTiltAngle = 25.f;
    r.configs.CameraMenuModePanAngle = 5.f;
    r.configs.CameraMenuModeOffsetZ = -2.f;
    r.controller->finalOffset = {1.f, 2.f, 9.f};
    r.controller->ApplyView(CameraController::ViewMode::Menu);
    EXPECT_EQ(r.controller->distance, 15.f);
    EXPECT_EQ(r.controller->height, 3.f);
    EXPECT_EQ(r.controller->tiltAngle, 25.f);
    EXPECT_EQ(r.controller->panAngle, 5.f);
    EXPECT_EQ(r.controller->finalOffset, Vec3(1.f, 2.f, -2.f)) << "x and y of the offset stay";

    r.controller->ApplyView(CameraController::ViewMode::Runner);
    EXPECT_EQ(r.controller->distance, r.configs.CameraRunnerModeDistance);
    EXPECT_EQ(r.controller->tiltAngle, r.configs.CameraRunnerModeTiltAngle);
}

// Distance, height and tilt return to what the rig set before Initialize(); the factor 80 and the
// speed 10 are the controller's own defaults, which the rig never touches.
TEST(CameraController, ResetRestoresTheRememberedSettings) {
    CameraRig r;
    r.controller->ApplyView(CameraController::ViewMode::MiniGame);
    r.controller->positionClampFactor = 10;
    r.controller->positionalTweenSpeed = 1.f;
    r.controller->ResetParameters();
    EXPECT_EQ(r.controller->distance, 10.f);
    EXPECT_EQ(r.controller->height, 2.f);
    EXPECT_EQ(r.controller->tiltAngle, 30.f);
    EXPECT_EQ(r.controller->positionClampFactor, 80);
    EXPECT_EQ(r.controller->positionalTweenSpeed, 10.f);
    EXPECT_EQ(r.controller->ShakeVector(), Vec3(0.f));
}

TEST(CameraController, ShakeFadesOverItsDuration) {
    CameraRig r;
    // A fixed seed on the shared generator makes the shake the same on every run, whichever tests
    // ran before.
    engine::Random::Global().Seed(7);
    r.Follow();
    r.controller->shakeDuration = 0.5f;
    r.controller->ShakeCamera();
    float largest = 0.f;
    int shaking = 0;
    // Forty frames outlast the shake by ten, so the last check sees a vector that has returned to
    // exactly zero.
    for (int i = 0; i < 40; ++i) {
        r.Step();
        const float length = glm::length(r.controller->ShakeVector());
        EXPECT_LE(length, r.controller->shakeAmount + 1e-5f);
        largest = std::max(largest, length);
        shaking += length > 0.f;
    }
    EXPECT_GT(largest, 0.f);
    EXPECT_EQ(shaking, 30) << "half a second of frames at 60 per second";
    EXPECT_EQ(r.controller->ShakeVector(), Vec3(0.f));
}

}  // namespace
