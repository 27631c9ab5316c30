/*
 * Checks the camera's conversions between screen and world, and how the main camera is chosen. The
 * parameterised tests run for each pose in the list at the end of the suite, on a 540 by 960
 * screen, and mostly compare one conversion with its inverse or with the transform's own axes. The
 * remaining tests build their own scenes. Screen size lives in the global Input state, so the
 * tests that set it also reset it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "support/VectorExpect.h"

namespace engine {
namespace {

// One parameter set: where the camera stands, its Euler angles in degrees, and its field of view.
struct Pose {
    Vec3 position;
    Vec3 euler;
    float fov;
};

class CameraTest : public ::testing::TestWithParam<Pose> {
protected:
    void SetUp() override {
        Input::Reset();
        Input::SetScreen(540, 960, 0.f);
        go_ = scene_.CreateGameObject("Camera");
        camera_ = go_->AddComponent<Camera>();
        go_->transform().SetPosition(GetParam().position);
        go_->transform().SetEulerAngles(GetParam().euler);
        camera_->fieldOfView = GetParam().fov;
    }
    void TearDown() override { Input::Reset(); }

    Scene scene_;
    GameObject* go_ = nullptr;
    Camera* camera_ = nullptr;
};

using testsupport::ExpectNear;

TEST_P(CameraTest, ScreenToWorldInvertsWorldToScreen) {
    // Two opposite corners, the centre, an off-centre point and one outside the screen, since the
    // conversion must not clamp.
    const Vec2 screens[] = {{0.f, 0.f}, {270.f, 480.f}, {540.f, 960.f}, {100.f, 800.f}, {-50.f, 1200.f}};
    for (const Vec2& s : screens)
        for (float depth : {0.5f, 3.f, 40.f}) {
            const Vec3 world = camera_->ScreenToWorldPoint(Vec3(s, depth));
            // The tolerance grows with depth but never drops below 2e-3: depth 0.5 keeps 0.002,
            // depth 3 allows 0.006 and depth 40 allows 0.08.
            ExpectNear(camera_->WorldToScreenPoint(world), Vec3(s, depth), 2e-3f * std::max(1.f, depth),
                       "round trip");
        }
}

TEST_P(CameraTest, CentreOfTheScreenLiesAlongForward) {
    const Transform& t = go_->transform();
    ExpectNear(camera_->ScreenToWorldPoint(Vec3(270.f, 480.f, 7.f)), t.Position() + t.Forward() * 7.f, 1e-4f,
               "centre at depth 7");
    const Ray ray = camera_->ScreenPointToRay(Vec2(270.f, 480.f));
    ExpectNear(ray.direction, t.Forward(), 1e-5f, "centre ray direction");
    ExpectNear(ray.origin, t.Position() + t.Forward() * camera_->nearClipPlane, 1e-4f,
               "ray starts on the near plane");
}

TEST_P(CameraTest, RayThroughAProjectedPointPassesThroughIt) {
    const Transform& t = go_->transform();
    // Right and up are perpendicular to forward, so the sideways offsets leave the depth at
    // exactly 12.
    const Vec3 target = t.Position() + t.Forward() * 12.f + t.Right() * 2.f - t.Up() * 1.5f;
    const Vec3 screen = camera_->WorldToScreenPoint(target);
    EXPECT_NEAR(screen.z, 12.f, 1e-3f) << "screen z is the distance along forward";
    const Ray ray = camera_->ScreenPointToRay(Vec2(screen));
    // Projects the target onto the ray. This gives the distance along it as long as the direction
    // has unit length, and the point found there equals the target only if the ray really passes
    // through it.
    const float along = glm::dot(target - ray.origin, ray.direction);
    ExpectNear(ray.GetPoint(along), target, 1e-3f, "closest point of the ray");
}

// An unturned camera, a pitched one, one turned on all three axes, and one a single degree short
// of vertical with a wide view.
INSTANTIATE_TEST_SUITE_P(Poses, CameraTest,
                         ::testing::Values(Pose{{0.f, 0.f, 0.f}, {0.f, 0.f, 0.f}, 60.f},
                                           Pose{{0.f, 6.f, -12.f}, {22.f, 0.f, 0.f}, 60.f},
                                           Pose{{3.f, -2.f, 8.f}, {-10.f, 135.f, 5.f}, 40.f},
                                           Pose{{0.f, 1.f, 0.f}, {89.f, 0.f, 0.f}, 100.f}));

TEST(CameraProjection, ScreenPointsFollowInputScreenSize) {
    Input::Reset();
    Scene scene;
    auto* camera = scene.CreateGameObject("Camera")->AddComponent<Camera>();
    // Set after the camera exists, so a size remembered at creation would fail here. The expected
    // centre is 1000 / 2 = 500 by 500 / 2 = 250, and the aspect 1000 / 500 = 2.
    Input::SetScreen(1000, 500, 0.f);
    const Vec3 centre = camera->WorldToScreenPoint(Vec3(0.f, 0.f, 5.f));
    EXPECT_NEAR(centre.x, 500.f, 1e-3f);
    EXPECT_NEAR(centre.y, 250.f, 1e-3f);
    EXPECT_FLOAT_EQ(camera->Aspect(), 2.f);
    // Up on screen is up in the world, right is right (left-handed, +z forward).
    EXPECT_GT(camera->WorldToScreenPoint(Vec3(1.f, 0.f, 5.f)).x, 500.f);
    EXPECT_GT(camera->WorldToScreenPoint(Vec3(0.f, 1.f, 5.f)).y, 250.f);
    Input::Reset();
}

TEST(CameraProjection, BadClipPlanesStillGiveFiniteProjections) {
    Input::Reset();
    Scene scene;
    auto* camera = scene.CreateGameObject("Camera")->AddComponent<Camera>();
    // In order: a near plane at zero, both planes negative with far below near, equal planes with
    // no field of view, and a NaN far plane with an angle beyond 180.
    const struct {
        float nearClip, farClip, fov;
    } cases[] = {{0.f, 100.f, 60.f}, {-1.f, -5.f, 60.f}, {5.f, 5.f, 0.f}, {1.f, NAN, 500.f}};
    for (const auto& c : cases) {
        camera->nearClipPlane = c.nearClip;
        camera->farClipPlane = c.farClip;
        camera->fieldOfView = c.fov;
        const Mat4 p = camera->ProjectionMatrix();
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                EXPECT_TRUE(std::isfinite(p[i][j])) << "near " << c.nearClip << " far " << c.farClip;
        EXPECT_TRUE(math::IsFinite(camera->WorldToScreenPoint(Vec3(0.f, 0.f, 3.f))));
    }
}

TEST(CameraMain, PicksTaggedThenDeepestEnabledCamera) {
    Scene scene;
    // Main looks in the active scene, while MainOf further down is handed its scene.
    Scene::SetActive(&scene);
    EXPECT_EQ(Camera::Main(), nullptr);
    auto* a = scene.CreateGameObject("A")->AddComponent<Camera>();
    auto* b = scene.CreateGameObject("B")->AddComponent<Camera>();
    b->depth = 2.f;
    EXPECT_EQ(Camera::Main(), b);
    // The flag outranks depth: b won the previous check with depth 2, and a now wins without its
    // depth changing.
    a->isMain = true;
    EXPECT_EQ(Camera::Main(), a);
    a->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), b);
    // Switching off the object removes its camera just as disabling the component does, and a is
    // still disabled, so none is left.
    b->gameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    a->SetEnabled(true);
    EXPECT_EQ(Camera::MainOf(scene), a);
    scene.DestroyImmediate(&a->gameObject());
    EXPECT_EQ(Camera::Main(), nullptr);
    // The scene is a local, so the global pointer to it is cleared before it is destroyed.
    Scene::SetActive(nullptr);
}

}  // namespace
}  // namespace engine
