// The densest shipped level (the most gates and obstacles per metre of running road) played headless
// by the bot, as deep into the game as its place in the list: every frame of the run timed, from the
// start to the finish screen. Goals: mean frame <= 100 us, worst frame <= 1 ms.
// And the change from one level to the next, as the finish screen makes it: the old level unloaded and
// destroyed, the next one built with its player and scenery. Goal: within one 60 fps frame, 16.7 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateLibrary.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/app/GameMain.h"
#include "game/core/GameConfigs.h"
#include "game/core/PlayerPrefKeys.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/runner/RoadManager.h"
#include "game/runner/RunnerLevel.h"
#include "game/runner/RunnerLevelObjectTransform.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

engine::AppOptions HeadlessOptions(const fs::path& dataDir, bool autoplay) {
    fs::remove_all(dataDir);
    engine::AppOptions options;
    options.appName = "Runner";
    options.headless = true;
    options.autoplay = autoplay;
    if (autoplay) options.levels = 1;
    options.seed = 1;
    options.dataDir = dataDir.string();
    return options;
}

// The game started headless in a fresh save, with its level list and game manager; `error` says
// what is missing when it could not start.
struct HeadlessGame {
    engine::Application app;
    GameMain game;
    LevelManager* list = nullptr;
    GameManager* manager = nullptr;
    const char* error = nullptr;

    HeadlessGame(const fs::path& dataDir, bool autoplay)
        : app(HeadlessOptions(dataDir, autoplay)), game(app) {
        if (!app.Initialize() || !game.Start()) {
            error = "the game did not start";
            return;
        }
        list = app.scene().FindObjectOfType<LevelManager>(true);
        manager = app.scene().FindObjectOfType<GameManager>(true);
        if (!list || !manager || list->levelDatas.empty()) error = "no level list or game manager";
    }
};

struct Densest {
    int listIndex = -1;
    LevelData level;
    float elementsPerMetre = 0.f;
};

// Builds every listed level in a scene of its own and measures it.
Densest FindDensestLevel(LevelManager& list) {
    Densest densest;
    GameConfigs configs;
    GameConfigs* previous = GameConfigs::Instance;
    GameConfigs::Instance = &configs;
    for (size_t i = 0; i < list.levelDatas.size(); ++i) {
        engine::Scene scratch;
        engine::GameObject* root =
            engine::TemplateLibrary::Default().Instantiate(list.levelDatas[i].LevelTemplate, scratch);
        RunnerLevel* level = root ? root->GetComponent<RunnerLevel>() : nullptr;
        if (!level) continue;
        level->Initialize();
        const float length = level->roadManager ? level->roadManager->TotalRoadLength() : 0.f;
        const auto elements = root->GetComponentsInChildren<RunnerLevelObjectTransform>(true).size();
        const float density = length > 0.f ? static_cast<float>(elements) / length : 0.f;
        if (density > densest.elementsPerMetre) densest = {static_cast<int>(i), list.levelDatas[i], density};
    }
    GameConfigs::Instance = previous;
    return densest;
}

void BM_DensestLevelFrame(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    double totalMicros = 0.0;
    double worstMicros = 0.0;
    size_t frames = 0;
    Densest densest;
    for (auto _ : state) {
        const fs::path dataDir = fs::temp_directory_path() / "runner-level-bench";
        HeadlessGame run(dataDir, true);
        if (run.error) {
            state.SkipWithError(run.error);
            return;
        }
        densest = FindDensestLevel(*run.list);
        // The level as it is met in the list: its pre-ending rows as deep as the levels before it make them.
        run.list->enableTestLevel = true;
        run.list->testLevel = densest.level;
        engine::Prefs::SetInt(PlayerPrefKeys::FullyCompletedLevelCount, densest.listIndex);
        while (!run.app.QuitRequested()) {
            const bool running = run.manager->CurrentGameState() == GameState::Gameplay;
            const Clock::time_point start = Clock::now();
            run.app.RunFrame();
            if (!running) continue;
            const double micros = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
            totalMicros += micros;
            worstMicros = std::max(worstMicros, micros);
            ++frames;
        }
        fs::remove_all(dataDir);
    }
    const double meanMicros = frames ? totalMicros / static_cast<double>(frames) : 0.0;
    state.SetLabel(densest.level.LevelTemplate.name);
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["mean_us"] = meanMicros;
    state.counters["worst_us"] = worstMicros;
    std::printf("densest_level_frame level=%s frames=%zu mean_us=%.1f  goal mean <= 100 us: %s\n",
                densest.level.LevelTemplate.name.c_str(), frames, meanMicros,
                meanMicros <= 100.0 ? "met" : "MISSED");
    std::printf("densest_level_frame level=%s frames=%zu worst_us=%.1f  goal worst <= 1000 us: %s\n",
                densest.level.LevelTemplate.name.c_str(), frames, worstMicros,
                worstMicros <= 1000.0 ? "met" : "MISSED");
}

// Every level of the list, each prepared where the one before it stood.
void BM_LevelChange(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    const fs::path dataDir = fs::temp_directory_path() / "runner-level-change-bench";
    HeadlessGame run(dataDir, false);
    if (run.error) {
        state.SkipWithError(run.error);
        return;
    }
    while (run.manager->CurrentGameState() != GameState::Menu && !run.app.QuitRequested()) run.app.RunFrame();
    const int levels = static_cast<int>(run.list->levelDatas.size());
    double totalMillis = 0.0;
    double worstMillis = 0.0;
    int changes = 0;
    for (auto _ : state) {
        const int index = changes % levels;
        engine::Prefs::SetInt(PlayerPrefKeys::LinearLevelIndex, index);
        const Clock::time_point start = Clock::now();
        run.manager->RetryGameplay();
        run.app.scene().FlushDestroyed();
        const double millis = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        totalMillis += millis;
        worstMillis = std::max(worstMillis, millis);
        ++changes;
    }
    const double meanMillis = changes ? totalMillis / changes : 0.0;
    state.counters["mean_ms"] = meanMillis;
    state.counters["worst_ms"] = worstMillis;
    std::printf("level_change changes=%d mean_ms=%.2f  goal mean <= 16.7 ms: %s\n", changes, meanMillis,
                meanMillis <= 16.7 ? "met" : "MISSED");
    std::printf("level_change changes=%d worst_ms=%.2f  goal worst <= 16.7 ms: %s\n", changes, worstMillis,
                worstMillis <= 16.7 ? "met" : "MISSED");
    fs::remove_all(dataDir);
}

}  // namespace

BENCHMARK(BM_LevelChange)->Iterations(60)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DensestLevelFrame)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
