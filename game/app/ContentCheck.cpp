/*
 * Loads a content folder and collects its hazards without running the game. Run loads the data
 * assets, builds the other templates one at a time, holds the levels back until the walk ends, and
 * checks the level list last. ReportLogged turns the warnings a loader logs into report lines, and
 * the checkers add their own, all into the one report_ that Run hands back. Objects returned by
 * Build belong to scene_, so they last until the next Build. The active scene, configuration and
 * template library are process-wide, so two runs must not overlap.
 */
#include "game/app/ContentCheck.h"

#include <algorithm>
#include <cstdio>

#include "engine/audio/ClipLibrary.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateLibrary.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/tween/Tweens.h"
#include "game/app/ConfigTableChecker.h"
#include "game/app/FieldRangeChecker.h"
#include "game/app/GameMain.h"
#include "game/app/LevelListChecker.h"
#include "game/app/MathGateChecker.h"
#include "game/app/MiniGameChecker.h"
#include "game/app/ObstacleChecker.h"
#include "game/app/RoadChainChecker.h"
#include "game/app/TrackPlacementChecker.h"
#include "game/core/ConfigAsset.h"
#include "game/core/GameConfigs.h"
#include "game/economy/UpgradeItemBase.h"
#include "game/economy/UpgradesController.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/marketing/MarketingConfigs.h"
#include "game/runner/RunnerLevel.h"
#include "game/support/AudioConfigs.h"
#include "game/ui/UISprites.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view LevelFolder = "levels";
constexpr std::string_view LevelListTemplate = "levels/levels";
// Folders of data files that are not object templates; each has its own loader.
constexpr std::string_view DataFolders[] = {"configs", "audio", "physics"};

// Template names (paths under the root without ".json"), sorted so the report reads the same each run.
std::vector<std::string> TemplateNames(const fs::path& root) {
    std::vector<std::string> names;
    std::error_code error;
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        // "levels/a.json" under the root becomes "levels/a"; generic_string writes forward slashes
        // on every platform, which InFolder and the comparison with LevelListTemplate rely on.
        fs::path relative = it->path().lexically_relative(root);
        names.push_back(relative.replace_extension().generic_string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool InFolder(std::string_view name, std::string_view folder) {
    // The length test comes first because it makes name[folder.size()] a valid index. "levels/a"
    // is in "levels" (8 > 6, character 6 is '/'), while "levelset/a" is not, since its character 6
    // is 'e'.
    return name.size() > folder.size() && name.substr(0, folder.size()) == folder &&
           name[folder.size()] == '/';
}

}  // namespace

ContentCheck::ContentCheck(fs::path contentRoot) : root_(std::move(contentRoot)) {
    // This order shows in the report: for each level the checkers' CheckWritten calls run in it,
    // then their CheckBuilt calls.
    levelCheckers_.push_back(std::make_unique<RoadChainChecker>());
    levelCheckers_.push_back(std::make_unique<MathGateChecker>());
    levelCheckers_.push_back(std::make_unique<TrackPlacementChecker>());
    levelCheckers_.push_back(std::make_unique<ObstacleChecker>());
    levelCheckers_.push_back(std::make_unique<MiniGameChecker>());
}

// Defined here because the header only forward-declares engine::Scene, and unique_ptr needs the
// full type to delete it.
ContentCheck::~ContentCheck() = default;

template <class Load>
void ContentCheck::ReportLogged(std::string_view file, Load&& load) {
    std::vector<std::string> lines;
    // The sink writes into a local vector, so it has to be removed before this function returns.
    // The lines are only collected here and are reported after load() is done.
    const uint64_t token = engine::Log::AddSink([&lines](engine::LogLevel level, std::string_view line) {
        if (level >= engine::LogLevel::Warning) lines.emplace_back(line);
    });
    load();
    engine::Log::RemoveSink(token);
    // Loaders name files by their full path; the report names them as the rest of it does.
    const std::string rootPrefix = root_.generic_string() + "/";
    for (std::string& line : lines) {
        // After an erase the search resumes at the same position, where the text behind the prefix
        // now stands. With root "content", "content/levels/a.json: bad" becomes "levels/a.json:
        // bad", which AddLogged recognises as starting with the file and does not prefix again.
        for (size_t at = line.find(rootPrefix); at != std::string::npos; at = line.find(rootPrefix, at))
            line.erase(at, rootPrefix.size());
        report_.AddLogged(file, line);
    }
}

engine::GameObject* ContentCheck::Build(const std::string& name, std::string_view file) {
    // A scene of its own for each template: nothing runs between the creation hooks here, so what one
    // template leaves behind (tweens the game would have finished) must not count against the next.
    scene_ = std::make_unique<engine::Scene>();
    engine::Tweens::SetCapacity(GameManager::TweenCapacity, GameManager::SequenceCapacity, scene_.get());
    // Set before Instantiate, so code that asks for the active scene while the template is being
    // built gets this one.
    engine::Scene::SetActive(scene_.get());
    engine::GameObject* root = nullptr;
    ReportLogged(file, [&] { root = engine::TemplateLibrary::Default().Instantiate(name, *scene_); });
    // Null when the template could not be built; the callers then skip their checks, and what the
    // loader logged is already in the report.
    return root;
}

std::string ContentCheck::FileOf(const std::string& templateName) const {
    return templateName + ".json";
}

ContentReport ContentCheck::Run() {
    report_ = ContentReport{};
    GameMain::RegisterClasses();
    UISprites::RegisterAll();
    engine::TemplateLibrary::SetDefault(std::make_unique<engine::TemplateLibrary>(root_.string()));
    engine::Scene* previousScene = engine::Scene::Active();
    GameConfigs* previousConfigs = GameConfigs::Instance;

    GameConfigs configs;
    CheckDataAssets(configs);
    // Set after loading and before the first template is built, so that building code reading
    // GameConfigs::Instance sees the values of the checked folder.
    GameConfigs::Instance = &configs;
    std::vector<std::string> levels;
    for (const std::string& name : TemplateNames(root_)) {
        const bool data = std::any_of(std::begin(DataFolders), std::end(DataFolders),
                                      [&](std::string_view folder) { return InFolder(name, folder); });
        if (data) continue;
        if (!InFolder(name, LevelFolder)) {
            CheckTemplate(name);
        } else if (name != LevelListTemplate) {
            levels.push_back(name);
        }
    }
    // The levels before the list, so that a level file's own faults are reported against it.
    for (const std::string& level : levels) CheckLevel(level);
    CheckLevelList(configs);

    // Put back before configs, a local, goes out of scope; the active scene is likewise switched
    // before scene_ destroys the last one built.
    GameConfigs::Instance = previousConfigs;
    engine::Scene::SetActive(previousScene);
    scene_.reset();
    engine::TemplateLibrary::SetDefault(nullptr);
    return std::move(report_);
}

// The game configuration is loaded into the caller's object because Run goes on to use it for the
// templates and the level list.
void ContentCheck::CheckDataAssets(GameConfigs& configs) {
    const std::string gameConfigs(GameConfigs::DefaultAssetPath);
    ReportLogged(gameConfigs,
                 [&] { configs = ConfigAsset::Load<GameConfigs>((root_ / gameConfigs).string()); });
    ConfigTableChecker().CheckGameConfigs(gameConfigs, configs, report_);
    FieldRangeChecker().CheckAsset(gameConfigs, "", "GameConfigs.", configs, report_);
    const std::string marketing(TavikGames::Marketing::MarketingConfigs::DefaultAssetPath);
    TavikGames::Marketing::MarketingConfigs marketingConfigs;
    ReportLogged(marketing, [&] {
        marketingConfigs =
            ConfigAsset::Load<TavikGames::Marketing::MarketingConfigs>((root_ / marketing).string());
    });
    FieldRangeChecker().CheckAsset(marketing, "", "MarketingConfigs.", marketingConfigs, report_);
    const std::string audio(AudioConfigs::DefaultAssetPath);
    // The audio, clip and layer data is not range-checked here; these calls are made for what the
    // loaders log.
    ReportLogged(audio, [&] { ConfigAsset::Load<AudioConfigs>((root_ / audio).string()); });
    ReportLogged("audio/clips.json",
                 [&] { engine::ClipLibrary().LoadFromFile((root_ / "audio/clips.json").string()); });
    ReportLogged("physics/layers.json", [&] {
        engine::LayerCollisionMatrix::LoadProjectFile((root_ / "physics/layers.json").string());
    });
}

void ContentCheck::CheckTemplate(const std::string& name) {
    const std::string file = FileOf(name);
    engine::GameObject* root = Build(name, file);
    if (!root) return;
    FieldRangeChecker().Check(file, *root, report_);
    // Upgrade items are not components, so the tree walk above does not reach them; they are
    // checked through the controller that holds them.
    for (const UpgradesController* upgrades : root->GetComponentsInChildren<UpgradesController>(true)) {
        const std::string path = ContentReport::PathFrom(*root, upgrades->gameObject());
        ConfigTableChecker().CheckUpgradeItems(file, path, *upgrades, report_);
        for (const auto& item : upgrades->AllUpgradeItems())
            FieldRangeChecker().CheckAsset(file, path, engine::Concat(item->Key(), "."),
                                           static_cast<UpgradeItemBase&>(*item), report_);
    }
}

void ContentCheck::CheckLevelList(const GameConfigs& configs) {
    const std::string file = FileOf(std::string(LevelListTemplate));
    engine::GameObject* root = Build(std::string(LevelListTemplate), file);
    if (!root) return;
    if (const LevelManager* list = root->GetComponent<LevelManager>()) {
        LevelListChecker().Check(file, *list, GameConfigs::DefaultAssetPath, configs, report_);
    } else {
        report_.Add(file, "", "", "the level list's root carries no LevelManager");
    }
}

void ContentCheck::CheckLevel(const std::string& name) {
    const std::string file = FileOf(name);
    engine::GameObject* root = Build(name, file);
    if (!root) return;
    RunnerLevel* level = root->GetComponent<RunnerLevel>();
    if (!level) {
        report_.Add(file, "", "", "the level's root carries no RunnerLevel");
    } else {
        // Ranges and CheckWritten look at the level as the file wrote it, so they come before
        // Initialize, which builds it and may change fields. CheckBuilt needs the finished level,
        // hence two passes over the checkers with one Initialize between them.
        FieldRangeChecker().Check(file, *root, report_);
        for (const auto& checker : levelCheckers_) checker->CheckWritten(file, *level, report_);
        ReportLogged(file, [&] { level->Initialize(); });
        for (const auto& checker : levelCheckers_) checker->CheckBuilt(file, *level, report_);
    }
}

int RunContentCheck() {
    // ReportLogged depends on sinks still receiving lines while the log is quiet.
    engine::Log::SetQuiet(true);
    // The check never touches the player's save.
    engine::Prefs::Install(engine::PreferencesStore::InMemory());
    const ContentReport report = ContentCheck(RUNNER_CONTENT_DIR).Run();
    for (const std::string& hazard : report.Hazards()) std::printf("%s\n", hazard.c_str());
    if (report.Empty()) {
        std::printf("content check: no hazards in %s\n", RUNNER_CONTENT_DIR);
        return 0;
    }
    std::printf("content check: %zu hazards in %s\n", report.Hazards().size(), RUNNER_CONTENT_DIR);
    return 1;
}
