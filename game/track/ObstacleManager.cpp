/*
 * Gathers the obstacles among the manager's children, places them and starts them. OnInitialize
 * does the full run, while OnLevelRefresh only rebuilds the list and places it again. Handles that
 * no longer resolve are skipped.
 */
#include "game/track/ObstacleManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/runner/RunnerLevelObjectTransform.h"

void ObstacleManager::GetObstaclesFromTransform() {
    // Rebuilt from scratch, so children that have left drop out and none is listed twice.
    obstacles_.clear();
    for (engine::Transform* child : transform().Children()) {
        ObstacleBase* obstacle = child->gameObject().GetComponent<ObstacleBase>();
        if (!obstacle) continue;
        const bool listed = std::any_of(obstacles_.begin(), obstacles_.end(),
                                        [obstacle](const auto& h) { return h.Get() == obstacle; });
        if (!listed) obstacles_.emplace_back(obstacle);
    }
}

void ObstacleManager::PositionObstacles() {
    for (const auto& handle : obstacles_) {
        ObstacleBase* obstacle = handle.Get();
        if (!obstacle) continue;
        if (::RunnerLevelObjectTransform* placement = obstacle->RunnerLevelObjectTransform())
            placement->UpdateTransform();
    }
}

// Levels come from files rather than an editor, so the obstacles are placed here, before they
// start moving.
void ObstacleManager::OnInitialize() {
    GetObstaclesFromTransform();
    PositionObstacles();
    for (const auto& handle : obstacles_) {
        ObstacleBase* obstacle = handle.Get();
        if (!obstacle) continue;
        obstacle->Initialize();
        // Subscribed after Initialize, so an event raised during an obstacle's own set-up does not
        // reach the manager.
        obstacle->OnBeforeDestroyed.Subscribe(this, &ObstacleManager::Obstacle_OnBeforeDestroyed);
    }
}

// Neither initialises nor subscribes, so obstacles first found here are listed and placed but not
// started.
void ObstacleManager::OnLevelRefresh(::RunnerLevel&) {
    GetObstaclesFromTransform();
    PositionObstacles();
}

void ObstacleManager::Obstacle_OnBeforeDestroyed(ObstacleBase* obstacle) {
    // Hidden, not destroyed, so the handle in the list can still resolve.
    if (obstacle) obstacle->gameObject().SetActive(false);
}
