#pragma once
// A sphere of `radius` around `center`; the largest axis of the object's scale scales the radius.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
public:
    Vec3 Center() const { return center_; }
    void SetCenter(const Vec3& center);
    float Radius() const { return radius_; }
    void SetRadius(float radius);

    template <class V>
    void Reflect(V& v) {
        v("center", center_);
        v("radius", radius_);
        v("isTrigger", isTrigger_);
    }

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const override;
    Vec3 ShapeOffset() const override { return center_; }
    bool RaycastShape(const Vec3& origin, const Vec3& direction, float maxDistance, float& distance,
                      Vec3& normal) const override;

private:
    float ScaledRadius(const Vec3& scale) const;

    Vec3 center_{0.f};
    float radius_ = 0.5f;
};

}  // namespace engine
