/*
 * Checks each year item's money line against the dice lines it is linked to, and its health
 * against zero, and only reports what it finds.
 */
#include "game/app/ObstacleChecker.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "game/app/ContentReport.h"
#include "game/runner/RunnerLevel.h"
#include "game/track/ObstacleYearUpgradeGunItem.h"
#include "game/track/SpreadDices.h"

void ObstacleChecker::CheckWritten(std::string_view file, RunnerLevel& level, ContentReport& report) const {
    const engine::GameObject& root = level.gameObject();
    for (const ObstacleYearUpgradeGunItem* item :
         root.GetComponentsInChildren<ObstacleYearUpgradeGunItem>(true)) {
        const std::string path = ContentReport::PathFrom(root, item->gameObject());
        if (const SpreadDices* lines = item->spreadDices.Get()) {
            // A lineCount of 0 or less still counts as one line: the allowed range is then 1 .. 1.
            const int last = std::max(lines->lineCount, 1);
            if (item->moneyDropLine < 1 || item->moneyDropLine > last)
                report.Add(file, path, "ObstacleYearUpgradeGunItem.moneyDropLine",
                           engine::Concat(item->moneyDropLine, " is outside its dice lines 1 .. ", last));
        }
        // Written as a negated comparison so that NaN is reported along with zero and negative
        // health.
        if (!(item->totalHealth > 0.f))
            report.Add(file, path, "ObstacleYearUpgradeGunItem.totalHealth",
                       engine::Concat(engine::ToString(item->totalHealth, 3), " leaves nothing to break"));
    }
}
