/*
 * Turns an object's transform and lens settings into view and projection matrices, and converts
 * between screen pixels and world points. ClipPlanes and TanHalfFov correct unusable settings in
 * one place, so matrices, points and rays agree on the same frustum. Enabling a camera adds it to
 * its scene's RenderWorld, which is also asked for the main one. Pixel conversions use Input's
 * screen size, while MakeView takes the size of its own surface.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/RenderWorld.h"

namespace engine {
namespace {

float TanHalfFov(float fieldOfView) {
    // The clamp keeps the tangent positive and finite; NaN or infinity falls back to 60 degrees.
    const float fov = std::isfinite(fieldOfView) ? std::clamp(fieldOfView, 1.f, 179.f) : 60.f;
    return std::tan(fov * 0.5f * math::Deg2Rad);
}

// Screen pixels to normalised device x, y in [-1, 1].
Vec2 ToNdc(const Vec2& screen) {
    return {screen.x / float(Input::ScreenWidth()) * 2.f - 1.f,
            screen.y / float(Input::ScreenHeight()) * 2.f - 1.f};
}

}  // namespace

Camera* Camera::Main() {
    Scene* scene = Scene::Active();
    return scene ? MainOf(*scene) : nullptr;
}

Camera* Camera::MainOf(Scene& scene) {
    RenderWorld* world = scene.FindSystem<RenderWorld>();
    return world ? world->MainCamera() : nullptr;
}

void Camera::OnEnable() {
    scene().System<RenderWorld>().Add(*this);
}
void Camera::OnDisable() {
    scene().System<RenderWorld>().Remove(*this);
}

float Camera::Aspect() const {
    return float(Input::ScreenWidth()) / float(Input::ScreenHeight());
}

void Camera::ClipPlanes(float& nearClip, float& farClip) const {
    // Near is settled first because far is judged against it: with both planes at 0, near becomes
    // 0.01 and far 10.
    nearClip = std::isfinite(nearClipPlane) && nearClipPlane > 1e-4f ? nearClipPlane : 0.01f;
    farClip =
        std::isfinite(farClipPlane) && farClipPlane > nearClip * 1.001f ? farClipPlane : nearClip * 1000.f;
}

Mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    const Vec3 p = t.Position();
    return glm::lookAtLH(p, p + t.Forward(), t.Up());
}

Mat4 Camera::ProjectionMatrix() const {
    return ProjectionMatrix(Aspect());
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    float nearClip, farClip;
    ClipPlanes(nearClip, farClip);
    const float fov = 2.f * std::atan(TanHalfFov(fieldOfView));
    return glm::perspectiveLH_NO(fov, aspect, nearClip, farClip);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const Vec4 viewPoint = ViewMatrix() * Vec4(world, 1.f);
    const Vec4 clip = ProjectionMatrix() * viewPoint;
    // A point in the camera's own plane has w = 0. Points behind the camera come out mirrored with
    // a negative z, so callers must check z.
    const float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    const Vec2 ndc(clip.x / w, clip.y / w);
    return {(ndc.x * 0.5f + 0.5f) * float(Input::ScreenWidth()),
            (ndc.y * 0.5f + 0.5f) * float(Input::ScreenHeight()), viewPoint.z};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    const Vec2 ndc = ToNdc(Vec2(screen));
    const float t = TanHalfFov(fieldOfView);
    // Half the view's height at depth z is z times the tangent: at 90 degrees, the top edge 10
    // units ahead lies 10 units up.
    const Vec3 local(ndc.x * t * Aspect() * screen.z, ndc.y * t * screen.z, screen.z);
    const Transform& tr = transform();
    return tr.Position() + tr.Rotation() * local;
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
    float nearClip, farClip;
    ClipPlanes(nearClip, farClip);
    const Vec2 ndc = ToNdc(screen);
    const float t = TanHalfFov(fieldOfView);
    const Vec3 local(ndc.x * t * Aspect(), ndc.y * t, 1.f);
    const Transform& tr = transform();
    const Vec3 direction = tr.Rotation() * local;
    // The local direction has z = 1, so nearClip times it lands on the near plane even for points
    // off centre.
    return Ray(tr.Position() + direction * nearClip, direction);
}

RenderView Camera::MakeView(int width, int height) const {
    RenderView v;
    // At least one pixel keeps the aspect ratio defined for an empty surface.
    v.width = std::max(width, 1);
    v.height = std::max(height, 1);
    ClipPlanes(v.nearClip, v.farClip);
    const Transform& t = transform();
    v.position = t.Position();
    v.forward = t.Forward();
    v.up = t.Up();
    v.right = t.Right();
    v.view = ViewMatrix();
    v.projection = ProjectionMatrix(float(v.width) / float(v.height));
    v.Finish();
    return v;
}

}  // namespace engine
