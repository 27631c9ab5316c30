#pragma once
#include "engine/core/Event.h"

// One gun stat. Every source of change writes only its own percent part; the value is always
// recomputed from the sum of the four parts, clamped to the percent window and mapped linearly
// onto the value window (downward when MinValue > MaxValue).
class GameplayElementStat {
public:
    GameplayElementStat(float basePercent, float minValue, float maxValue, float minPercent,
                        float maxPercent);
    GameplayElementStat(const GameplayElementStat&) = delete;
    GameplayElementStat& operator=(const GameplayElementStat&) = delete;

    float BasePercent() const { return basePercent_; }
    float UpgradePercent() const { return upgradePercent_; }
    float MathGatePercent() const { return mathGatePercent_; }
    float MiniGameRewardPercent() const { return miniGameRewardPercent_; }
    float FinalPercent() const { return finalPercent_; }
    float FinalPercentNormalized() const { return finalPercentNormalized_; }
    float MinPercent() const { return minPercent_; }
    float MaxPercent() const { return maxPercent_; }
    float MinValue() const { return minValue_; }
    float MaxValue() const { return maxValue_; }
    float FinalValue() const { return finalValue_; }
    int FinalValueFloored() const;

    // Each replaces its part (callers pass the new total of their part) and raises OnValueChanged.
    // A non-finite part is refused (logged) and nothing is raised.
    void SetBasePercent(float percent) { SetPart(basePercent_, percent); }
    void SetUpgradePercent(float percent) { SetPart(upgradePercent_, percent); }
    void SetMathGatePercent(float percent) { SetPart(mathGatePercent_, percent); }
    void SetMiniGameRewardPercent(float percent) { SetPart(miniGameRewardPercent_, percent); }

    void ResetModifiers(bool isSilent) { UpdateFinalPercent(PartSum(), isSilent); }
    void ResetEvents() { OnValueChanged.Clear(); }
    // An empty or inverted percent window puts the stat at MinValue.
    void UpdateFinalPercent(float newFinalPercent, bool isSilent);

    // Raised after every non-silent recomputation, changed or not.
    engine::Event<const GameplayElementStat&> OnValueChanged;

private:
    void SetPart(float& part, float percent);
    float PartSum() const {
        return basePercent_ + upgradePercent_ + mathGatePercent_ + miniGameRewardPercent_;
    }

    float basePercent_;
    float upgradePercent_ = 0.f;
    float mathGatePercent_ = 0.f;
    float miniGameRewardPercent_ = 0.f;
    float finalPercent_ = 0.f;
    float finalPercentNormalized_ = 0.f;
    float minPercent_;
    float maxPercent_;
    float minValue_;
    float maxValue_;
    float finalValue_ = 0.f;
};
