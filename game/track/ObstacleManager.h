#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "game/runner/RunnerLevelManagerBase.h"
#include "game/track/ObstacleBase.h"

// The level's obstacles (its direct children): places them on the road, initialises them and hides
// the ones that wear out. A hidden obstacle stays in the list.
class ObstacleManager final : public RunnerLevelManagerBase {
public:
    const std::vector<engine::Handle<ObstacleBase>>& Obstacles() const { return obstacles_; }

    void GetObstaclesFromTransform();
    // Re-applies every obstacle's road placement.
    void PositionObstacles();
    void Obstacle_OnBeforeDestroyed(ObstacleBase* obstacle);

protected:
    void OnInitialize() override;
    void OnLevelRefresh(::RunnerLevel& runnerLevel) override;

private:
    std::vector<engine::Handle<ObstacleBase>> obstacles_;
};
