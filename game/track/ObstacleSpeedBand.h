#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/track/ObstacleBase.h"

// A scrolling strip on the road that speeds the player up (forward) or slows it down (backward)
// while it stands on it; the player applies the change. It has no health and never goes.
class ObstacleSpeedBand final : public ObstacleBase {
public:
    enum class Direction : int32_t { Forward = 0, Backward = 1 };

    // Road length covered by one repetition of the stripes.
    static constexpr float UVRepeatInterval = 2.5f;

    engine::Handle<engine::BoxCollider> triggerArea;
    engine::Handle<engine::MeshRenderer> visualRenderer;
    engine::Color forwardColor = engine::Color(0.25f, 0.85f, 0.4f, 1.f);
    engine::Color backwardColor = engine::Color(0.95f, 0.3f, 0.25f, 1.f);
    Direction slideDirection = Direction::Forward;
    float length = 6.f;
    float width = 3.f;

    template <class V>
    void Reflect(V& v) {
        v("triggerArea", triggerArea);
        v("visualRenderer", visualRenderer);
        v("forwardColor", forwardColor);
        v("backwardColor", backwardColor);
        v("slideDirection", slideDirection);
        v("length", length);
        v("width", width);
    }

    ::MovementType MovementType() const override { return ::MovementType::Static; }
    // The stripes' tiling along the road, and how far they have scrolled (0 .. 1).
    engine::Vec2 StripeScale() const;
    engine::Vec2 StripeOffset() const;

protected:
    void Awake() override;
    void OnInitialize() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Material* _slideMaterialRuntime = nullptr;
};
