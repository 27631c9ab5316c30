/*
 * Turns two sets of gun stats into three comparison rows and a level label. Both sets arrive by
 * value, so the offered rate can be adjusted here without touching the caller's data. The configs
 * then choose whether the rows show the percent fields or the real ones times a multiplier.
 */
#include "game/ui/PopupStatsInfoPanel.h"

#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "game/core/GameConfigs.h"

void PopupStatsInfoPanel::SetStatValues(GunData currentStats, GunData offeredStats,
                                        bool setRateValueToIncremental) {
    // A negative levelIndex stands for having no current stats, which makes the rows treat the
    // previous value as empty.
    const bool previousEmpty = currentStats.levelIndex < 0;
    if (setRateValueToIncremental) {
        // The gap is added as a positive amount: current 5 and offered 3 become 5 + 2 = 7, while
        // an offered 8 stays 8.
        offeredStats.rate = currentStats.rate + std::fabs(offeredStats.rate - currentStats.rate);
        offeredStats.rateProjectileCount =
            currentStats.rateProjectileCount +
            std::fabs(offeredStats.rateProjectileCount - currentStats.rateProjectileCount);
    }
    const GameConfigs& configs = GameConfigs::Current();
    const bool realValues = configs.OfferPopupsDisplayRealValues;
    const float m = configs.OfferPopupsRealValueMultiplier;
    struct Line {
        PopupStatInfoLine* line;
        float currentPercent, offeredPercent, currentReal, offeredReal;
    };
    const Line lines[] = {
        {powerStatInfoLine.Get(), currentStats.power, offeredStats.power, currentStats.powerDamage,
         offeredStats.powerDamage},
        {rateStatInfoLine.Get(), currentStats.rate, offeredStats.rate, currentStats.rateProjectileCount,
         offeredStats.rateProjectileCount},
        {rangeStatInfoLine.Get(), currentStats.range, offeredStats.range, currentStats.rangeDistance,
         offeredStats.rangeDistance},
    };
    for (const Line& l : lines) {
        if (!l.line) continue;
        // A negative percent on either side hides the row, even when real values are the ones
        // displayed.
        const bool hidden = l.currentPercent < 0.f || l.offeredPercent < 0.f;
        if (realValues)
            l.line->SetValues(hidden, previousEmpty, m * l.currentReal, m * l.offeredReal);
        else
            l.line->SetValues(hidden, previousEmpty, l.currentPercent, l.offeredPercent);
    }
    if (levelText) {
        levelText->gameObject().SetActive(true);
        // levelIndex counts from zero, so index 2 reads "Level 3".
        levelText->SetText(
            engine::FormatIndexed(LevelTextFormat, {engine::ToString(offeredStats.levelIndex + 1)}));
    }
}
