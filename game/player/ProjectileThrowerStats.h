#pragma once
#include <vector>

#include "engine/core/Event.h"
#include "game/player/GameplayElementStat.h"

// The gun's Power, Rate and Range, sharing one percent window, with the derived shot interval.
// Subscribed to its own stats, so it stays where it was built.
class ProjectileThrowerStats {
public:
    ProjectileThrowerStats(float powerBaseFactor, float powerMinValue, float powerMaxValue,
                           float rateBaseFactor, float rateMinValue, float rateMaxValue,
                           float rangeBaseFactor, float rangeMinValue, float rangeMaxValue, float minPercent,
                           float maxPercent);
    ProjectileThrowerStats(const ProjectileThrowerStats&) = delete;
    ProjectileThrowerStats& operator=(const ProjectileThrowerStats&) = delete;

    GameplayElementStat& Power() { return power_; }
    GameplayElementStat& Rate() { return rate_; }
    GameplayElementStat& Range() { return range_; }
    const GameplayElementStat& Power() const { return power_; }
    const GameplayElementStat& Rate() const { return rate_; }
    const GameplayElementStat& Range() const { return range_; }
    // Seconds between two shots (1 / Rate), whatever the name says; infinite at a Rate of 0.
    float ShotPerSecond() const { return shotPerSecond_; }

    void StatUpdated() { shotPerSecond_ = 1.f / rate_.FinalValue(); }
    // Drops every listener, the forwarding from the three stats included (the gun is going away).
    void ResetEvents();

    // Forwarded from any of the three stats, after ShotPerSecond is brought up to date.
    engine::Event<const GameplayElementStat&> OnStatChanged;

private:
    void Stat_OnValueChanged(const GameplayElementStat& stat);

    GameplayElementStat power_;
    GameplayElementStat rate_;
    GameplayElementStat range_;
    float shotPerSecond_ = 0.f;
    // Also makes the stats non-copyable: a copy would forward to the original.
    std::vector<engine::Subscription> statSubscriptions_;
};
