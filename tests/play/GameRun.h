#pragma once
// The whole game in-process, as the executable runs it: an application (headless unless told
// otherwise) in its own data directory, the main scene from the content folder, and frame stepping
// with the state changes the game manager reported.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIQuery.h"
#include "game/app/AutoplayBot.h"
#include "game/app/GameMain.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/flow/LevelManager.h"
#include "support/TempDir.h"

namespace playtest {

inline engine::AppOptions Options(const std::string& dataDir, bool headless = true) {
    engine::AppOptions options;
    options.headless = headless;
    options.dataDir = dataDir;
    options.seed = 7;
    return options;
}

// The bot plays `levels` levels and the application quits; a hung bot fails the test instead of
// the run.
inline engine::AppOptions AutoplayOptions(const std::string& dataDir, int levels) {
    engine::AppOptions options = Options(dataDir);
    options.autoplay = true;
    options.levels = levels;
    options.frames = 60 * 60 * 5;
    return options;
}

using StateChange = std::pair<GameState, GameState>;

// The warnings worth failing on: the synthesiser's silent fallback is expected in tests.
inline std::vector<std::string> Unexpected(const std::vector<std::string>& problems) {
    std::vector<std::string> out;
    for (const auto& line : problems)
        if (line.find("silence") == std::string::npos && line.find("Haptics") == std::string::npos)
            out.push_back(line);
    return out;
}

class GameRun {
public:
    explicit GameRun(engine::AppOptions options) : app(std::move(options)), game(app) {
        engine::Log::SetQuiet(true);
        logToken_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
            if (level >= engine::LogLevel::Warning) problems.emplace_back(line);
        });
        ok = app.Initialize();
        EXPECT_TRUE(ok) << app.Error();
        if (!ok) return;
        ok = game.Start();
        EXPECT_TRUE(ok) << "the main scene was not built";
        manager = app.scene().FindObjectOfType<GameManager>(true);
        if (!manager) {
            ok = false;
            return;
        }
        subscriptions_.push_back(manager->OnGameStateChanged.Subscribe(
            [this](GameState from, GameState to) { states.emplace_back(from, to); }));
    }
    ~GameRun() {
        engine::Log::RemoveSink(logToken_);
        engine::Log::SetQuiet(false);
    }
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    engine::Scene& scene() { return app.scene(); }
    GameState State() const { return manager ? manager->CurrentGameState() : GameState::None; }
    GameplayController& Gameplay() const { return *manager->gameplayController; }

    void Frames(int count) {
        for (int i = 0; i < count && !app.QuitRequested(); ++i) app.RunFrame();
    }
    // Runs frames until `done` holds; false when the budget ran out first.
    template <class Fn>
    bool FramesUntil(Fn&& done, int maxFrames = 20000) {
        for (int i = 0; i < maxFrames && !app.QuitRequested(); ++i) {
            if (done()) return true;
            app.RunFrame();
        }
        return done();
    }
    bool Until(GameState state, int maxFrames = 20000) {
        return FramesUntil([&] { return State() == state; }, maxFrames);
    }

    // A finger tap where a player would put it; seen over the next two frames.
    void Tap(const engine::Vec2& screenPoint) {
        engine::ScriptedInput::Tap(screenPoint);
        Frames(3);
    }
    // Taps the middle of a button or toggle.
    void TapControl(const char* pathOrName) {
        auto* control = engine::UIQuery::Find<engine::Selectable>(scene(), pathOrName);
        ASSERT_NE(control, nullptr) << pathOrName;
        Tap(AutoplayBot::ScreenPointOf(*control));
    }
    // Waits until the button can be pressed, then taps it.
    bool TapWhenReady(const char* pathOrName, int maxFrames = 600) {
        engine::Button* button = engine::FindButton(scene(), pathOrName);
        if (!button || !FramesUntil([&] { return button->IsInteractable(); }, maxFrames)) return false;
        Tap(AutoplayBot::ScreenPointOf(*button));
        return true;
    }

    engine::Application app;
    GameMain game;
    GameManager* manager = nullptr;
    std::vector<StateChange> states;
    // Warnings and errors logged while the game ran.
    std::vector<std::string> problems;
    bool ok = false;
    std::vector<engine::Subscription> subscriptions_;

private:
    uint64_t logToken_ = 0;
};

}  // namespace playtest
