/*
 * Checks the level list and the repeat setting that depends on its length, adding each problem to
 * the report. Apart from an empty list, which ends the check, a finding does not stop the later
 * ones.
 */
#include "game/app/LevelListChecker.h"

#include <set>

#include "engine/core/Format.h"
#include "engine/core/TemplateLibrary.h"
#include "game/app/ContentReport.h"
#include "game/core/GameConfigs.h"
#include "game/flow/LevelManager.h"

void LevelListChecker::Check(std::string_view file, const LevelManager& list, std::string_view configsFile,
                             const GameConfigs& configs, ContentReport& report) const {
    const auto& levels = list.levelDatas;
    // Returning here also keeps the range check at the end from describing a range of 0 .. -1.
    if (levels.empty()) {
        report.Add(file, "", "LevelManager.levelDatas", "the level list is empty; no level can be played");
        return;
    }
    if (list.enableTestLevel)
        report.Add(file, "", "LevelManager.enableTestLevel",
                   "the test level replaces every level of the list");
    std::set<int> ids;
    engine::TemplateLibrary& templates = engine::TemplateLibrary::Default();
    for (size_t i = 0; i < levels.size(); ++i) {
        const std::string field = engine::Concat("LevelManager.levelDatas[", i, "]");
        // The insert fails for an ID already in the set, so only the later entry is reported: IDs
        // 5, 7, 5 flag index 2.
        if (!ids.insert(levels[i].ID).second)
            report.Add(file, "", field + ".ID",
                       engine::Concat("ID ", levels[i].ID, " is used by an earlier level"));
        if (!templates.Exists(levels[i].LevelTemplate.name))
            report.Add(file, "", field + ".LevelTemplate",
                       engine::Concat("\"", levels[i].LevelTemplate.name, "\" names no template"));
    }
    const int count = static_cast<int>(levels.size());
    // Valid values are indexes into the list: with 10 levels 0 to 9 pass, while -1 and 10 are
    // reported, against the configs file.
    if (configs.LevelSkipCountAtRepeat < 0 || configs.LevelSkipCountAtRepeat >= count)
        report.Add(configsFile, "", "GameConfigs.LevelSkipCountAtRepeat",
                   engine::Concat(configs.LevelSkipCountAtRepeat, " is outside 0 .. ", count - 1,
                                  " for a list of ", count, " levels; the repeat is moved into it"));
}
