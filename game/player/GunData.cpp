/*
 * Fills in one gun level and works out its comparison values once, at construction; later changes
 * to the percents or the configuration do not reach them.
 */
#include "game/player/GunData.h"

#include <utility>

#include "engine/core/Math.h"
#include "game/core/GameConfigs.h"

namespace {

// In a window of 10 to 50, 25 percent gives 20, and anything above 100 gives 50.
float Window(float percent, float min, float max) {
    return min + engine::math::Clamp01(percent / 100.f) * (max - min);
}

}  // namespace

GunData::GunData(GunType gunType_, int levelIndex_, engine::TemplateRef gunDataVisualTemplate_, float power_,
                 float rate_, float size)
    : gunType(gunType_),
      levelIndex(levelIndex_),
      gunDataVisualTemplate(std::move(gunDataVisualTemplate_)),
      power(power_),
      rate(rate_),
      range(size) {
    const GameConfigs& c = GameConfigs::Current();
    powerDamage = Window(power, c.GunMinPowerDamage, c.GunMaxPowerDamage);
    rateProjectileCount = Window(rate, c.GunMinRateProjectileCount, c.GunMaxRateProjectileCount);
    rangeDistance = Window(range, c.GunMinRangeDistance, c.GunMaxRangeDistance);
}
