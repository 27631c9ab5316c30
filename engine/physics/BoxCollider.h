#pragma once
// A box of `size` around `center` in the object's local space.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    Vec3 Size() const { return size_; }
    // Refuses negative or non-finite sizes (logged).
    void SetSize(const Vec3& size);

    template <class V>
    void Reflect(V& v) {
        v("center", center_);
        v("size", size_);
        v("isTrigger", isTrigger_);
    }

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) const override;
    bool RaycastShape(const Vec3& origin, const Vec3& direction, float maxDistance, float& distance,
                      Vec3& normal) const override;

private:
    Vec3 HalfExtents(const Vec3& scale) const { return glm::abs(size_ * scale) * 0.5f; }

    Vec3 size_{1.f};
};

}  // namespace engine
