#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

// Spins part of an obstacle endlessly about one of its own axes.
class ObstacleRotator final : public engine::Component {
public:
    enum class Axis : int32_t { X = 0, Y = 1, Z = 2 };

    engine::Handle<engine::Transform> rotatingObject;
    Axis rotationAxis = Axis::Y;
    float rotationSpeed = 90.f;  // degrees per second

    template <class V>
    void Reflect(V& v) {
        v("rotatingObject", rotatingObject);
        v("rotationAxis", rotationAxis);
        v("rotationSpeed", rotationSpeed);
    }

    // Nothing without a rotating object or a valid axis.
    void StartRotation();
    // Pauses a running spin.
    void StopRotation();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Tween _rotationTweener;
    engine::Vec3 _rotationAxis{0.f};
};
