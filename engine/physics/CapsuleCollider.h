#pragma once
// A capsule around `center`: `height` from end to end (caps included) along the local axis
// `direction` (0 x, 1 y, 2 z); below twice the radius it is a sphere.
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
public:
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height);
    int Direction() const { return direction_; }
    void SetDirection(int axis);

    template <class V>
    void Reflect(V& v) {
        v("center", center_);
        v("radius", radius_);
        v("height", height_);
        v("direction", direction_);
        v("isTrigger", isTrigger_);
    }

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const override;
    bool RaycastShape(const Vec3& origin, const Vec3& direction, float maxDistance, float& distance,
                      Vec3& normal) const override;

private:
    // Radius and half the inner segment in world units.
    void Scaled(const Vec3& scale, float& radius, float& halfSegment) const;

    float radius_ = 0.5f;
    float height_ = 2.f;
    int direction_ = 1;
};

}  // namespace engine
