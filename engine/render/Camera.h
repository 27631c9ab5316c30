#pragma once
// A perspective camera looking along its object's forward (+z). Screen points are pixels of the
// whole drawable surface, origin bottom-left; z of a screen point is the distance in front of the
// camera along its forward axis, in world units. The screen size is Input's.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ray.h"
#include "engine/core/Reflection.h"
#include "engine/render/RenderView.h"

namespace engine {

class Scene;

class Camera final : public Component {
public:
    float fieldOfView = 60.f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    float depth = 0.f;    // the highest-depth enabled camera draws the frame
    bool isMain = false;  // tagged main: wins over depth

    template <class V>
    void Reflect(V& v) {
        v("fieldOfView", fieldOfView, FieldMarks::Ranged(1.f, 179.f));
        v("nearClipPlane", nearClipPlane);
        v("farClipPlane", farClipPlane);
        v("depth", depth);
        v("isMain", isMain);
    }

    // The main camera of the active scene, or nullptr.
    static Camera* Main();
    static Camera* MainOf(Scene& scene);

    float Aspect() const;
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;
    Mat4 ProjectionMatrix(float aspect) const;

    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    // From the near plane through the screen point.
    Ray ScreenPointToRay(const Vec2& screen) const;

    // The view for a surface of width x height pixels.
    RenderView MakeView(int width, int height) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Clip planes made safe: near > 0, far > near.
    void ClipPlanes(float& nearClip, float& farClip) const;
};

}  // namespace engine
