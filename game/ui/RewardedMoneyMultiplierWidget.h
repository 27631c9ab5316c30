#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

// The bonus bar of the finish screen: a pointer swings over five zones, and the zone under it
// (centre outwards: best to worst) is the multiplier the rewarded ad would pay.
class RewardedMoneyMultiplierWidget final : public engine::Component {
public:
    static constexpr int ZoneCount = 3;
    // A shorter swing than this would be a blur (and a zero one a loop of no length).
    static constexpr float MinPointerRotateDuration = 0.2f;

    engine::Handle<engine::RectTransform> pointerRotateTransform;
    // Five labels, left to right.
    std::vector<engine::Handle<engine::Text>> multiplierTexts;
    float pointerMaxRotateAngle = 27.f;
    // Upper angle of each zone, centre outwards.
    std::vector<float> angleLimits{8.f, 17.f, 27.f};
    // Multiplier of each zone, centre outwards.
    std::vector<float> multiplierValues{3.f, 2.f, 1.5f};
    // One full swing there and back.
    float pointerRotateDuration = 3.f;

    template <class V>
    void Reflect(V& v) {
        v("pointerRotateTransform", pointerRotateTransform);
        v("multiplierTexts", multiplierTexts);
        v("pointerMaxRotateAngle", pointerMaxRotateAngle);
        v("angleLimits", angleLimits);
        v("multiplierValues", multiplierValues);
        v("pointerRotateDuration", pointerRotateDuration);
    }

    bool IsInitialized() const { return isInitialized_; }
    float CurrentMultiplierValue() const { return currentMultiplierValue_; }
    bool IsPointerPlaying() const { return _pointerSequence.IsPlaying(); }

    // Once: checks the tables, builds the swing and labels the bar.
    void Initialize();
    // Pausing also settles the multiplier on the zone the pointer stopped in.
    void SetPauseState(bool isPaused);
    void UpdateMultiplierTexts();
    void PreparePointerSequence();
    void CheckCurrentMultiplierValue();
    // The multiplier of the zone at `angle` degrees from upright (either side).
    float MultiplierAtAngle(float angle) const;

    engine::Event<float> OnCurrentMultiplierValueChanged;

protected:
    void Update() override;

private:
    void FallBackFromBadTables();

    engine::Sequence _pointerSequence;
    float currentMultiplierValue_ = 1.f;
    bool isInitialized_ = false;
};
