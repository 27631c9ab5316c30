#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/app/ContentReport.h"
#include "game/app/LevelChecker.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine
class GameConfigs;

// `game --check-content`: loads every configuration asset, template and level under a content
// folder without playing, and reports every hazard by file, object path and field. Levels are
// built as the game builds them, so whatever the loading code itself reports counts too.
class ContentCheck {
public:
    explicit ContentCheck(std::filesystem::path contentRoot);
    ~ContentCheck();
    ContentCheck(const ContentCheck&) = delete;
    ContentCheck& operator=(const ContentCheck&) = delete;

    // Uses the process-wide template library, layer table and configuration while it runs.
    ContentReport Run();

private:
    void CheckDataAssets(GameConfigs& configs);
    void CheckTemplate(const std::string& name);
    void CheckLevelList(const GameConfigs& configs);
    void CheckLevel(const std::string& name);
    // Runs `load`, and reports every warning and error it logged against `file`.
    template <class Load>
    void ReportLogged(std::string_view file, Load&& load);
    // The template in a fresh scene, with what its loading logged reported against `file`.
    engine::GameObject* Build(const std::string& name, std::string_view file);
    std::string FileOf(const std::string& templateName) const;

    std::filesystem::path root_;
    std::unique_ptr<engine::Scene> scene_;
    std::vector<std::unique_ptr<LevelChecker>> levelCheckers_;
    ContentReport report_;
};

// Checks the shipped content, prints each hazard and a summary; the process exit code (1 when any
// hazard was found).
int RunContentCheck();
