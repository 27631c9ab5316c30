/*
 * Keeps the derived shot interval in step with Rate by listening to its own three stats, and
 * passes their changes on to outside listeners.
 */
#include "game/player/ProjectileThrowerStats.h"

ProjectileThrowerStats::ProjectileThrowerStats(float powerBaseFactor, float powerMinValue,
                                               float powerMaxValue, float rateBaseFactor, float rateMinValue,
                                               float rateMaxValue, float rangeBaseFactor, float rangeMinValue,
                                               float rangeMaxValue, float minPercent, float maxPercent)
    : power_(powerBaseFactor, powerMinValue, powerMaxValue, minPercent, maxPercent),
      rate_(rateBaseFactor, rateMinValue, rateMaxValue, minPercent, maxPercent),
      range_(rangeBaseFactor, rangeMinValue, rangeMaxValue, minPercent, maxPercent) {
    for (GameplayElementStat* stat : {&power_, &rate_, &range_})
        statSubscriptions_.push_back(
            stat->OnValueChanged.Subscribe([this](const GameplayElementStat& s) { Stat_OnValueChanged(s); }));
    // The subscriptions react only to later changes, so the first interval is computed here: a
    // Rate of 4 gives 0.25 s.
    StatUpdated();
}

// After this a change of Rate no longer refreshes ShotPerSecond; only a direct StatUpdated call
// does.
void ProjectileThrowerStats::ResetEvents() {
    OnStatChanged.Clear();
    power_.ResetEvents();
    rate_.ResetEvents();
    range_.ResetEvents();
}

void ProjectileThrowerStats::Stat_OnValueChanged(const GameplayElementStat& stat) {
    StatUpdated();
    OnStatChanged.Raise(stat);
}
