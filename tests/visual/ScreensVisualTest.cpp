// The game's screens drawn offscreen through the real window and GL renderer: the menu, the
// settings, a run and the finish screen, each written as a PNG and checked for what a player sees.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../play/GameRun.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/GlRenderer.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIQuery.h"
#include "game/ui/SettingsPopup.h"
#include "support/Picture.h"

namespace {

using engine::Vec2;

using support::Picture;
using support::Rgb;

bool IsWhite(const Rgb& c) {
    return c.r > 225 && c.g > 225 && c.b > 225;
}
bool IsButtonGreen(const Rgb& c) {
    return c.g > 150 && c.r < 110 && c.b < 140 && c.g - c.r > 70;
}

std::filesystem::path ScreenshotDir() {
    const char* dir = std::getenv("SCREENS_SCREENSHOT_DIR");
    std::filesystem::path path = dir ? dir : (std::filesystem::current_path() / "screenshots");
    std::filesystem::create_directories(path);
    return path;
}

class ScreensVisualTest : public ::testing::Test {
protected:
    void SetUp() override {
        run_ =
            std::make_unique<playtest::GameRun>(playtest::Options(playtest::FreshDataDir("visual"), false));
        ASSERT_TRUE(run_->ok);
        renderer_ = dynamic_cast<engine::GlRenderer*>(&run_->app.renderer());
        ASSERT_NE(renderer_, nullptr) << "the windowed game draws through GL";
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1.f);
        run_.reset();
    }

    // Draws the current state again, keeps it and writes it as `name`.png.
    Picture Shoot(const std::string& name) {
        Picture picture;
        renderer_->BeginFrame();
        renderer_->Render(run_->scene());
        EXPECT_TRUE(renderer_->ReadPixels(picture.pixels, picture.width, picture.height));
        const std::filesystem::path file = ScreenshotDir() / (name + ".png");
        EXPECT_TRUE(renderer_->CaptureScreenshot(file.string()));
        renderer_->EndFrame();
        std::printf("screenshot: %s\n", file.string().c_str());
        return picture;
    }
    Vec2 CentreOf(const char* control) {
        auto* selectable = engine::UIQuery::Find<engine::Selectable>(run_->scene(), control);
        EXPECT_NE(selectable, nullptr) << control;
        return selectable ? AutoplayBot::ScreenPointOf(*selectable) : Vec2(0.f);
    }
    Vec2 Screen() const {
        return {static_cast<float>(engine::Input::ScreenWidth()),
                static_cast<float>(engine::Input::ScreenHeight())};
    }

    std::unique_ptr<playtest::GameRun> run_;
    engine::GlRenderer* renderer_ = nullptr;
};

TEST_F(ScreensVisualTest, LoadingMenuSettingsRunAndFinishShowTheirScreens) {
    const Vec2 screen = Screen();
    ASSERT_TRUE(run_->Until(GameState::Loading, 10));
    run_->Frames(20);
    const Picture loading = Shoot("loading");
    const Rgb backdrop = loading.At(Vec2(20.f, 20.f));
    EXPECT_GT(backdrop.b, backdrop.r + 60) << "the blue loading screen covers the world";
    EXPECT_GT(loading.ColourCount(), 8) << "dice, title and bar on it";

    ASSERT_TRUE(run_->Until(GameState::Menu, 2000));
    run_->Frames(20);

    const Picture menu = Shoot("menu");
    EXPECT_GT(menu.ColourCount(), 12) << "the menu looks blank";
    EXPECT_TRUE(IsButtonGreen(menu.At(CentreOf("StartButton") + Vec2(-150.f, 0.f)))) << "the PLAY button";
    const Vec2 settings = CentreOf("SettingsButton");
    EXPECT_GT(menu.Share(settings - Vec2(30.f), settings + Vec2(30.f), IsWhite), 0.2f)
        << "the round settings button";
    EXPECT_GT(menu.Share(Vec2(screen.x * 0.35f, screen.y * 0.9f), Vec2(screen.x * 0.65f, screen.y * 0.98f),
                         IsWhite),
              0.05f)
        << "the level label";
    const Rgb sky = menu.At(Vec2(screen.x * 0.5f, screen.y * 0.8f));
    EXPECT_GT(sky.b, sky.r) << "sky above the road";

    run_->TapControl("SettingsButton");
    run_->Frames(5);
    const Picture settingsShot = Shoot("settings");
    const Vec2 card = Vec2(screen.x * 0.5f, screen.y * 0.5f);
    EXPECT_GT(settingsShot.Share(card - Vec2(180.f, 10.f), card + Vec2(180.f, 10.f),
                                 [](const Rgb& c) { return c.r > 200 && c.g > 200 && c.b > 200; }),
              0.3f)
        << "the white settings card";
    EXPECT_LT(settingsShot.At(Vec2(8.f, screen.y * 0.3f)).r + 40, menu.At(Vec2(8.f, screen.y * 0.3f)).r + 1)
        << "the world behind the settings is dimmed";
    run_->TapControl("CloseButton");

    run_->Tap(Vec2(screen.x * 0.5f, screen.y * 0.5f));
    ASSERT_EQ(run_->State(), GameState::Gameplay);
    run_->FramesUntil([&] { return engine::Time::GameTime() > 0.0 && run_->Gameplay().IsActive(); }, 10);
    const double started = engine::Time::RealTime();
    run_->FramesUntil([&] { return engine::Time::RealTime() - started > 1.5; }, 2000);
    const Picture runShot = Shoot("run");
    EXPECT_GT(runShot.ColourCount(), 12);
    EXPECT_LT(runShot.Share(CentreOf("StartButton") - Vec2(150.f, 20.f),
                            CentreOf("StartButton") + Vec2(150.f, 20.f), IsButtonGreen),
              0.2f)
        << "the menu's PLAY button is gone during the run";

    // The rest of the road at a faster clock: only the finish screen is wanted.
    engine::Time::SetTimeScale(6.f);
    ASSERT_TRUE(run_->Until(GameState::FinishSuccess, 20000));
    engine::Time::SetTimeScale(1.f);
    auto* cont = engine::FindButton(run_->scene(), "ContinueButton");
    ASSERT_NE(cont, nullptr);
    ASSERT_TRUE(run_->FramesUntil([&] { return cont->IsInteractable(); }, 2000));
    run_->Frames(10);
    const Picture finish = Shoot("finish");
    EXPECT_TRUE(IsButtonGreen(finish.At(AutoplayBot::ScreenPointOf(*cont) + Vec2(-150.f, 0.f))))
        << "CONTINUE button";
    const Vec2 star = Vec2(screen.x * 0.5f, screen.y * 0.5f + 200.f * screen.y / 1920.f);
    const Rgb gold = finish.At(star);
    EXPECT_GT(gold.r, 180) << "the star over the sunburst";
    EXPECT_GT(gold.r, gold.b + 60);
}

TEST_F(ScreensVisualTest, BackShowsTheQuitQuestionInTheMenuAndThePausePanelInARun) {
    const Vec2 screen = Screen();
    const Vec2 centre = Vec2(screen.x * 0.5f, screen.y * 0.5f);
    const auto pressBack = [&] {
        engine::ScriptedInput::PressKey(engine::Key::Escape);
        run_->Frames(1);
        engine::ScriptedInput::ReleaseKey(engine::Key::Escape);
        run_->Frames(5);
    };
    const auto isQuitRed = [](const Rgb& c) { return c.r > 200 && c.g < 130 && c.b < 130; };
    ASSERT_TRUE(run_->Until(GameState::Menu, 2000));
    run_->Frames(20);
    pressBack();
    const Picture quit = Shoot("quit-question");
    EXPECT_GT(quit.Share(centre + Vec2(-200.f, 90.f), centre + Vec2(200.f, 110.f), IsWhite), 0.3f)
        << "the white card under the question";
    EXPECT_TRUE(isQuitRed(quit.At(CentreOf("QuitButton") + Vec2(-150.f, 0.f)))) << "the red QUIT button";
    EXPECT_TRUE(IsButtonGreen(quit.At(CentreOf("StayButton") + Vec2(-150.f, 0.f)))) << "KEEP PLAYING";
    pressBack();

    run_->Tap(centre);
    ASSERT_EQ(run_->State(), GameState::Gameplay);
    run_->Frames(60);
    pressBack();
    const Picture pause = Shoot("pause");
    EXPECT_TRUE(IsButtonGreen(pause.At(CentreOf("ResumeButton") + Vec2(-150.f, 0.f)))) << "RESUME";
    EXPECT_GT(pause.Share(centre + Vec2(-200.f, 90.f), centre + Vec2(200.f, 110.f), IsWhite), 0.3f)
        << "the white pause card";
}

}  // namespace
