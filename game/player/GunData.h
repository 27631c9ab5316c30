#pragma once
#include "engine/core/TemplateRef.h"
#include "game/player/GunType.h"

// One gun level: its model and its Power, Rate and Range percents. The derived values map the
// percents (read as 0 .. 100, clamped) onto the configured windows, for comparing gun levels.
struct GunData {
    GunType gunType = GunType::None;
    int levelIndex = -1;  // -1: no level
    engine::TemplateRef gunDataVisualTemplate;
    float power = 0.f;
    float rate = 0.f;
    float range = 0.f;
    float powerDamage = 0.f;
    float rateProjectileCount = 0.f;
    float rangeDistance = 0.f;

    GunData() = default;
    // The derived values come from the game configuration as it is now.
    GunData(GunType gunType, int levelIndex, engine::TemplateRef gunDataVisualTemplate, float power,
            float rate, float size);
};
