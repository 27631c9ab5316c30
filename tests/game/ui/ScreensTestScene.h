#pragma once
// The game's main scene from the content folder, built without the application for screen tests:
// an in-memory save, default platform services, the portrait test screen, and frame stepping with
// input edges. Warnings and errors are kept for the tests to read.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/UIQuery.h"
#include "game/app/GameMain.h"
#include "game/core/GameConfigs.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/ui/UIManager.h"
#include "game/ui/UISprites.h"
#include "support/GameWorld.h"

namespace screenstest {

class ScreensTestScene : public ::testing::Test, public support::GameWorld {
protected:
    void SetUp() override {
        engine::Input::SetScreen(540, 960, 160.f);
        engine::Log::SetQuiet(true);
        logToken_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
            if (level >= engine::LogLevel::Warning) problems.emplace_back(line);
            if (level == engine::LogLevel::Error) errors.emplace_back(line);
        });
        UISprites::RegisterAll();
        root = engine::TemplateLibrary::Default().Instantiate(GameMain::MainSceneTemplate, scene);
        ASSERT_NE(root, nullptr);
        manager = root->GetComponentInChildren<GameManager>(true);
        ui = root->GetComponentInChildren<UIManager>(true);
        ASSERT_NE(manager, nullptr);
        ASSERT_NE(ui, nullptr);
        subscriptions_.push_back(manager->OnGameStateChanged.Subscribe(
            [this](GameState from, GameState to) { states.emplace_back(from, to); }));
    }
    void TearDown() override {
        scene.Clear();
        engine::Log::RemoveSink(logToken_);
        engine::Log::SetQuiet(false);
    }

    // Through loading to the menu of the first level.
    void ToMenu() {
        ASSERT_TRUE(StepUntil([&] { return manager->CurrentGameState() == GameState::Menu; }, 600));
    }
    size_t Problems(std::string_view part) const {
        size_t n = 0;
        for (const auto& line : problems) n += line.find(part) != std::string::npos;
        return n;
    }
    template <class T>
    T* Find(std::string_view pathOrName) {
        return engine::UIQuery::Find<T>(scene, pathOrName);
    }
    GameConfigs& Configs() { return *GameConfigs::Instance; }

    engine::GameObject* root = nullptr;
    GameManager* manager = nullptr;
    UIManager* ui = nullptr;
    std::vector<std::pair<GameState, GameState>> states;
    std::vector<std::string> problems;
    std::vector<std::string> errors;
    std::vector<engine::Subscription> subscriptions_;

private:
    uint64_t logToken_ = 0;
};

}  // namespace screenstest
