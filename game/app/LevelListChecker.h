#pragma once
#include <string_view>

class ContentReport;
class GameConfigs;
class LevelManager;

// The level list: levels to play, each ID once, each template there, the test level off, and a
// repeat start the list can honour.
class LevelListChecker {
public:
    void Check(std::string_view file, const LevelManager& list, std::string_view configsFile,
               const GameConfigs& configs, ContentReport& report) const;
};
