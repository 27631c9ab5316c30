#pragma once
#include <string_view>

class ContentReport;
class GameConfigs;
class UpgradesController;

// The tables the game reads by level, continued past their end: an empty one gives 0 for every
// level (a free upgrade, a pre-ending road without rows, a gun that never evolves).
class ConfigTableChecker {
public:
    void CheckGameConfigs(std::string_view file, GameConfigs& configs, ContentReport& report) const;
    // The items as the controller loaded them from their assets; `file` is the template holding it.
    void CheckUpgradeItems(std::string_view file, std::string_view objectPath,
                           const UpgradesController& upgrades, ContentReport& report) const;
};
