#pragma once
#include "game/track/ObstacleWithHealth.h"

// An obstacle standing still on the road.
class ObstacleStatic final : public ObstacleWithHealth {
public:
    ::MovementType MovementType() const override { return ::MovementType::Static; }
};
