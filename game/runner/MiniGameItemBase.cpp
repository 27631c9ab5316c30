/*
 * Tracks an item's value up to a maximum and whether it has been collected, and tells derived
 * classes of changes through OnProgressChanged. Initialize must set the maximum before the value
 * is changed, because it caps each change and scales Progress. Once collected, an item gains
 * nothing more from IncreaseProgress, and its rounded value is what a mini-game adds as
 * experience.
 */
#include "game/runner/MiniGameItemBase.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/tween/Tweens.h"
#include "game/runner/RunnerLevelObjectTransform.h"
#include "game/support/AudioManager.h"

namespace {
constexpr float FallbackMaxValue = 100.f;
constexpr float ProgressTextFadeDuration = 0.2f;
}  // namespace

int MiniGameItemBase::ValueAsInt() const {
    return engine::math::RoundToEvenInt(value_);
}

float MiniGameItemBase::Progress() const {
    return maxValue_ > 0.f ? std::clamp(value_ / maxValue_, 0.f, 1.f) : 0.f;
}

RunnerLevelObjectTransform* MiniGameItemBase::RunnerLevelObjectTransform() {
    // Looked up on first use and again if the handle has become empty; the leading :: is needed
    // because this method hides the type of the same name.
    if (!_runnerLevelObjectTransform)
        _runnerLevelObjectTransform = GetComponent<::RunnerLevelObjectTransform>();
    return _runnerLevelObjectTransform.Get();
}

void MiniGameItemBase::Initialize(float maxValue) {
    // Written as a negation so that NaN is refused too.
    if (!(maxValue > 0.f)) {
        engine::LogError("Mini-game item \"", gameObject().Path(), "\": MiniGameItemBaseMaxValue ", maxValue,
                         " is not above 0; ", FallbackMaxValue, " is used");
        maxValue = FallbackMaxValue;
    }
    maxValue_ = maxValue;
    isInitialized_ = true;
    OnInitialize();
}

void MiniGameItemBase::IncreaseProgress(float valueToIncrease) {
    if (isCollected_ || value_ >= maxValue_) return;
    value_ = std::min(value_ + valueToIncrease, maxValue_);
    OnProgressChanged(Progress());
    AudioManager::PlaySound(SoundID::ProjectileHit);
}

void MiniGameItemBase::SetProgress(float progress) {
    // The argument is in value units, not a share: 50 with a maximum of 100 makes Progress() 0.5.
    value_ = std::min(progress, maxValue_);
    OnProgressChanged(Progress());
}

void MiniGameItemBase::SetAsCollected(float playerRoadDistance) {
    // The distance from the first call is kept; later calls change nothing.
    if (isCollected_) return;
    isCollected_ = true;
    collectedRoadDistance_ = playerRoadDistance;
}

void MiniGameItemBase::FadeOutProgressText() {
    engine::WorldText* text = progressText.Get();
    if (!text) return;
    // The text may be gone before the tween ends, so the callbacks hold a handle and test it
    // instead of keeping the raw pointer.
    engine::Handle<engine::WorldText> label = text;
    progressFade_ = engine::Tweens::To<float>([label] { return label ? label->color.a : 0.f; },
                                              [label](const float& a) {
                                                  if (label) label->color.a = a;
                                              },
                                              0.f, ProgressTextFadeDuration)
                        .SetLink(gameObject(), engine::LinkBehaviour::CompleteAndKillOnDisable)
                        .OnComplete([label] {
                            if (label) label->gameObject().SetActive(false);
                        });
}
