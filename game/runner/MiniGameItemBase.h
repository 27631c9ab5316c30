#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/WorldText.h"
#include "engine/tween/Tween.h"

class RunnerLevelObjectTransform;

// Base of every collectable mini-game item on the road: a progress value raised by shots, and the
// collected flag the item manager sets once.
class MiniGameItemBase : public engine::Component {
public:
    engine::Handle<engine::WorldText> progressText;

    template <class V>
    void Reflect(V& v) {
        v("progressText", progressText);
    }

    bool IsInitialized() const { return isInitialized_; }
    bool IsCollected() const { return isCollected_; }
    float Value() const { return value_; }
    float MaxValue() const { return maxValue_; }
    bool IsReachedMaxValue() const { return value_ >= maxValue_; }
    int ValueAsInt() const;
    float Progress() const;
    // The player's road distance when the item was collected; it decides the mini-game it feeds.
    float CollectedRoadDistance() const { return collectedRoadDistance_; }
    ::RunnerLevelObjectTransform* RunnerLevelObjectTransform();

    // A maximum of 0 or below (a bad remote value) would divide by zero: it falls back to 100.
    void Initialize(float maxValue);
    void IncreaseProgress(float valueToIncrease);
    void SetProgress(float progress);
    void SetAsCollected(float playerRoadDistance);
    void FadeOutProgressText();
    void UpdateText(const std::string&) {}
    // Sideways shift of the item's visible part, which the conveyor belt lines up with its centre.
    virtual float ConveyorBeltOffsetX() const { return 0.f; }

protected:
    virtual void OnInitialize() = 0;
    virtual void OnProgressChanged(float progress) = 0;

private:
    engine::Handle<::RunnerLevelObjectTransform> _runnerLevelObjectTransform;
    engine::Tween progressFade_;
    float value_ = 0.f;
    float maxValue_ = 0.f;
    float collectedRoadDistance_ = 0.f;
    bool isInitialized_ = false;
    bool isCollected_ = false;
};
