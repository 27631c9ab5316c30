/*
 * Combines a stat's percent parts into one clamped percent and maps that onto its value range. The
 * setters go through SetPart, which stores one part and has UpdateFinalPercent recompute the
 * results from the sum, so changes never accumulate rounding in the value.
 */
#include "game/player/GameplayElementStat.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "game/support/GenericUtilities.h"

namespace {
// Lets the constructor finish with usable numbers: a NaN kept here would spread through each later
// sum.
float FiniteOrZero(float value, const char* what) {
    if (std::isfinite(value)) return value;
    engine::LogError("GameplayElementStat: non-finite ", what, " ", value, ", using 0");
    return 0.f;
}
}  // namespace

GameplayElementStat::GameplayElementStat(float basePercent, float minValue, float maxValue, float minPercent,
                                         float maxPercent)
    : basePercent_(FiniteOrZero(basePercent, "base percent")),
      minPercent_(FiniteOrZero(minPercent, "minimum percent")),
      maxPercent_(FiniteOrZero(maxPercent, "maximum percent")),
      minValue_(FiniteOrZero(minValue, "minimum value")),
      maxValue_(FiniteOrZero(maxValue, "maximum value")) {
    if (!(minPercent_ < maxPercent_))
        engine::LogError("GameplayElementStat: empty percent window [", minPercent_, ", ", maxPercent_,
                         "], the stat stays at its minimum value ", minValue_);
    // Silent, since nobody can have subscribed during construction.
    UpdateFinalPercent(PartSum(), true);
}

int GameplayElementStat::FinalValueFloored() const {
    return GenericUtilities::FloorToInt(finalValue_);
}

void GameplayElementStat::UpdateFinalPercent(float newFinalPercent, bool isSilent) {
    // max/min rather than std::clamp, which is undefined for an inverted window.
    finalPercent_ = std::max(minPercent_, std::min(newFinalPercent, maxPercent_));
    // With percents 0 to 200 and values 10 to 30, a sum of 50 normalises to 0.25 and gives 15.
    const float width = maxPercent_ - minPercent_;
    finalPercentNormalized_ = width > 0.f ? std::clamp((finalPercent_ - minPercent_) / width, 0.f, 1.f) : 0.f;
    // std::lerp is exact at both ends, so a clamped stat sits exactly on its bound.
    finalValue_ = std::lerp(minValue_, maxValue_, finalPercentNormalized_);
    if (!isSilent) OnValueChanged.Raise(*this);
}

void GameplayElementStat::SetPart(float& part, float percent) {
    if (!std::isfinite(percent)) {
        engine::LogError("GameplayElementStat: refused non-finite percent ", percent, ", keeping ", part);
        return;
    }
    // Written only after the check, so a refused percent leaves the old part in force.
    part = percent;
    UpdateFinalPercent(PartSum(), false);
}
