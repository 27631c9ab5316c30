#pragma once
// A sphere of `radius` around `center`; the largest axis of the object's scale scales the radius.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
public:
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
    bool RaycastShape(const Vec3& origin, const Vec3& direction, float maxDistance, float& distance,
                      Vec3& normal) const override;

private:
    float ScaledRadius(const Vec3& scale) const;

    float radius_ = 0.5f;
};

}  // namespace engine
