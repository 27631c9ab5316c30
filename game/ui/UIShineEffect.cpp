/*
 * Advances a sweep position over time and writes it to the image's own material while the shine is
 * on. Nothing moves until Initialize has made that material.
 */
#include "game/ui/UIShineEffect.h"

#include <algorithm>

#include "engine/core/Time.h"

void UIShineEffect::Initialize() {
    if (isInitialized_) return;
    _shineLocationParameterID = engine::PropertyId("_ShineLocation");
    _spriteMaterial = referenceShineMaterial ? referenceShineMaterial->Clone()
                                             : engine::Material::Create(engine::ShaderKind::Unlit);
    if (engine::Image* image = referenceImage.Get()) image->material = _spriteMaterial;
    _shineSpeed = ShineSpeed;
    isInitialized_ = true;
}

void UIShineEffect::Update() {
    if (!_shine || !isInitialized_) return;
    // At 0.4 sweeps a second the limit is 2.5 seconds; a timer of 1 gives position 0.4. Stopping
    // keeps the timer, so a restart resumes mid-sweep.
    if (_timer < 1.f / _shineSpeed) {
        _timer += engine::Time::DeltaTime();
        _shinePositon = std::clamp(_timer * _shineSpeed, 0.f, 1.f);
        _spriteMaterial->SetFloat(_shineLocationParameterID, _shinePositon);
    } else {
        _timer = 0.f;
    }
}
