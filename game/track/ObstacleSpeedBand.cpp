/*
 * Shapes a speed band and scrolls its stripes. Awake sets the direction and size, OnInitialize
 * fetches the material and fits the stripes to the band, and Update moves them each frame. The
 * material pointer is the shared state: while it is null, Update does nothing and the stripe
 * getters return defaults.
 */
#include "game/track/ObstacleSpeedBand.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/ShaderPropertyID.h"
#include "game/runner/RunnerLevelObjectTransform.h"

// The band's shape follows its length and width, and a backward band's visual faces back so its
// stripes run toward the player.
void ObstacleSpeedBand::Awake() {
    if (engine::MeshRenderer* visual = visualRenderer.Get())
        visual->transform().SetLocalRotation(slideDirection == Direction::Backward
                                                 ? engine::math::AngleAxis(180.f, engine::math::Up)
                                                 : engine::math::Identity);
    // Height is kept; only width and length are replaced.
    engine::Vec3 scale = transform().LocalScale();
    scale.x = width;
    scale.z = length;
    transform().SetLocalScale(scale);
    if (::RunnerLevelObjectTransform* placement = RunnerLevelObjectTransform()) {
        // The road placement gets the same size as the visible band.
        placement->objectLength = length;
        placement->objectWidth = width;
    }
}

void ObstacleSpeedBand::OnInitialize() {
    engine::MeshRenderer* visual = visualRenderer.Get();
    if (!visual) {
        engine::LogError("Speed band \"", gameObject().Path(), "\" has no visual; it is invisible");
        return;
    }
    // The renderer's own copy, so bands of either direction keep their own colour and scroll.
    _slideMaterialRuntime = &visual->GetMaterial();
    _slideMaterialRuntime->SetColor(slideDirection == Direction::Backward ? backwardColor : forwardColor);
    const engine::BoxCollider* area = triggerArea.Get();
    // The trigger's world size is preferred because it includes any scaling by parents; the plain
    // length is the fallback.
    const float worldLength = area ? area->WorldBounds().Size().z : length;
    const engine::Vec2 scale = _slideMaterialRuntime->GetTextureScale(ShaderPropertyID::_DoubleColorMap());
    // Repeats grow with the length, so stripes keep their size on bands of any length. A band of
    // 12 with an interval of 3 would get 4 repeats.
    _slideMaterialRuntime->SetTextureScale(ShaderPropertyID::_DoubleColorMap(),
                                           engine::Vec2(scale.x, worldLength / UVRepeatInterval));
}

void ObstacleSpeedBand::Update() {
    if (!IsInitialized() || !_slideMaterialRuntime) return;
    engine::Vec2 offset = _slideMaterialRuntime->GetTextureOffset(ShaderPropertyID::_DoubleColorMap());
    // Scrolls 1.5 repeats per second. fmod keeps the sign, so a negative result is lifted by 1:
    // 0.01 less 0.03 gives -0.02, then 0.98. The wrap keeps the offset from growing without limit.
    offset.y = std::fmod(offset.y - 1.5f * engine::Time::DeltaTime(), 1.f);
    if (offset.y < 0.f) offset.y += 1.f;
    _slideMaterialRuntime->SetTextureOffset(ShaderPropertyID::_DoubleColorMap(), offset);
}

engine::Vec2 ObstacleSpeedBand::StripeScale() const {
    return _slideMaterialRuntime ? _slideMaterialRuntime->GetTextureScale(ShaderPropertyID::_DoubleColorMap())
                                 : engine::Vec2(1.f);
}

engine::Vec2 ObstacleSpeedBand::StripeOffset() const {
    return _slideMaterialRuntime
               ? _slideMaterialRuntime->GetTextureOffset(ShaderPropertyID::_DoubleColorMap())
               : engine::Vec2(0.f);
}

void ObstacleSpeedBand::OnDestroy() {
    ObstacleBase::OnDestroy();
    // Dropped without deleting, since the pointer is only borrowed from the renderer.
    _slideMaterialRuntime = nullptr;
}
