/*
 * Reports level tables that were left empty in the game configuration and in the upgrade items.
 * Both checks go through ReportEmptyTables, which visits an object's reflected fields and compares
 * their names with a fixed list. A listed name that matches no field reports nothing, so the lists
 * must follow any renaming of the fields.
 */
#include "game/app/ConfigTableChecker.h"

#include <array>
#include <string>
#include <type_traits>
#include <variant>

#include "engine/core/Format.h"
#include "engine/core/Reflection.h"
#include "game/app/ContentReport.h"
#include "game/core/GameConfigs.h"
#include "game/economy/UpgradeItemBase.h"
#include "game/economy/UpgradesController.h"

namespace {

// The configuration's level-indexed tables; its other lists (levels an offer shows at) may be empty.
constexpr std::array ContinuedGameTables = {
    "MainGunPowerPercentPerLevel",
    "MainGunRatePercentPerLevel",
    "MainGunRangePercentPerLevel",
    "PreEndingRoadDepth",
    "PreEndingRoadBreakableHealth",
    "PreEndingRoadBreakableMoneyReward",
    "ObstacleDiceUpgradeValues",
    "MiniGameLevelXPs",
    "MathGateLimits",
    "YearValuesToEvolve",
    "ExplodingDiceMultipliers",
};

// Accepts any kind of field: a pointer to something with empty() is asked, and the rest count as
// not empty. The pointer is followed without a null test, so the reference must point at a live
// field.
bool IsEmptyTable(const engine::FieldRef& ref) {
    return std::visit(
        [](const auto& field) {
            if constexpr (std::is_pointer_v<std::decay_t<decltype(field)>>) {
                if constexpr (requires { field->empty(); }) return field->empty();
            }
            return false;
        },
        ref);
}

template <engine::Reflectable T, size_t N>
void ReportEmptyTables(T& object, const std::array<const char*, N>& tables, std::string_view file,
                       std::string_view objectPath, std::string_view owner, ContentReport& report) {
    // The names are compared by their text, not by pointer, because name is a string_view.
    engine::VisitFields(object, [&](std::string_view name, engine::FieldRef ref, const engine::FieldMarks&) {
        for (const char* table : tables)
            if (name == table && IsEmptyTable(ref))
                report.Add(file, objectPath, engine::Concat(owner, name),
                           "an empty table gives 0 at every level");
    });
}

}  // namespace

void ConfigTableChecker::CheckGameConfigs(std::string_view file, GameConfigs& configs,
                                          ContentReport& report) const {
    // The owner prefix brings its own dot, so an entry reads like "GameConfigs.MathGateLimits".
    ReportEmptyTables(configs, ContinuedGameTables, file, "", "GameConfigs.", report);
}

void ConfigTableChecker::CheckUpgradeItems(std::string_view file, std::string_view objectPath,
                                           const UpgradesController& upgrades, ContentReport& report) const {
    constexpr std::array<const char*, 2> ItemTables = {"Prices", "Effects"};
    // The cast makes the template visit the fields as UpgradeItemBase reflects them, whatever the
    // item's own class. The item's key goes in front of the field name, which tells apart items
    // that share one object path.
    for (const auto& item : upgrades.AllUpgradeItems())
        ReportEmptyTables(static_cast<UpgradeItemBase&>(*item), ItemTables, file, objectPath,
                          engine::Concat(item->Key(), "."), report);
}
