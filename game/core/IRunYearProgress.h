#pragma once

namespace engine {
class Transform;
}

// The run's gun-evolution progress as the track's elements report to it; the gameplay controller
// in the scene is the one.
class IRunYearProgress {
public:
    virtual ~IRunYearProgress() = default;
    // Points of this run only; they evolve the gun for this level and are never stored.
    virtual void IncreaseCollectedYearsInLevel(int value) = 0;
    // An exploded dice line flies to the year panel.
    virtual void SpreadedObjectsToYearPanel(engine::Transform& lineToSpread) = 0;
};
