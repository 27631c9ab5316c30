#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/player/GunData.h"
#include "game/ui/PopupStatInfoLine.h"

// The power offer's comparison of the gun's current and offered stats, one line per stat.
class PopupStatsInfoPanel final : public engine::Component {
public:
    engine::Handle<engine::Text> levelText;
    engine::Handle<PopupStatInfoLine> rangeStatInfoLine;
    engine::Handle<PopupStatInfoLine> rateStatInfoLine;
    engine::Handle<PopupStatInfoLine> powerStatInfoLine;

    template <class V>
    void Reflect(V& v) {
        v("levelText", levelText);
        v("rangeStatInfoLine", rangeStatInfoLine);
        v("rateStatInfoLine", rateStatInfoLine);
        v("powerStatInfoLine", powerStatInfoLine);
    }

    static constexpr const char* LevelTextFormat = "Level {0}";

    // With `setRateValueToIncremental` a rate that would fall is shown rising by as much.
    void SetStatValues(GunData currentStats, GunData offeredStats, bool setRateValueToIncremental);
};
