#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "game/runner/RunnerLevelManagerBase.h"

class MathGate;

// The level's math gates (its direct children): lays them out on the road and starts them.
class MathGateManager final : public RunnerLevelManagerBase {
public:
    const std::vector<engine::Handle<MathGate>>& MathGates() const { return mathGates_; }

    void GetMathGatesFromTransform();
    void PositionMathGates();
    // The limit grew: every active lane takes the new one.
    void UpdateMathGateLimits();

protected:
    void OnInitialize() override;
    void OnLevelRefresh(::RunnerLevel& runnerLevel) override;

private:
    std::vector<engine::Handle<MathGate>> mathGates_;
};
