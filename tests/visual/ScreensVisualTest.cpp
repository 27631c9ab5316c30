// The game's screens drawn offscreen through the real window and GL renderer: the menu, the
// settings, a run, the finish screen's bonus offer, a rewarded ad, the upgrade stage, the year
// bar with dice flying into it, the money counter's coins and floating notifications, each written
// as a PNG and checked for what a player sees.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../play/GameRun.h"
#include "engine/core/TemplateLibrary.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UIQuery.h"
#include "game/economy/PlayerWallet.h"
#include "game/marketing/InterstitialDummyPanel.h"
#include "game/marketing/RewardedDummyPanel.h"
#include "game/runner/CameraController.h"
#include "game/support/FadingNotificationCreator.h"
#include "game/support/FadingNotificationItemBase.h"
#include "game/ui/CurrencyHudWidget.h"
#include "game/ui/SettingsPopup.h"
#include "game/ui/UIManager.h"
#include "game/ui/UpgradeYearPanelController.h"
#include "support/Picture.h"

namespace {

using engine::Vec2;

using support::Picture;
using support::Rgb;

// The colour tests below use ranges instead of exact values, since shading, blending and smoothed
// edges shift the pixels a little.
bool IsWhite(const Rgb& c) {
    return c.r > 225 && c.g > 225 && c.b > 225;
}
bool IsButtonGreen(const Rgb& c) {
    // The upper limits on red and blue keep white and grey out: (60, 190, 80) passes, while (240,
    // 240, 240) fails on red.
    return c.g > 150 && c.r < 110 && c.b < 140 && c.g - c.r > 70;
}
bool IsAdPurple(const Rgb& c) {
    // Blue has to lead both other channels: (150, 80, 220) passes, since 220 is above 150 + 50 and
    // 80 + 80.
    return c.b > 170 && c.b > c.r + 50 && c.b > c.g + 80;
}

// Takes the folder from the environment, or else `screenshots` under the working directory.
// Creating a folder that already exists is no error, so each shot may call this.
std::filesystem::path ScreenshotDir() {
    const char* dir = std::getenv("SCREENS_SCREENSHOT_DIR");
    std::filesystem::path path = dir ? dir : (std::filesystem::current_path() / "screenshots");
    std::filesystem::create_directories(path);
    return path;
}

// Starts the whole game anew for each test, with its own data folder and remote config. Tests move
// the game along through run_, take pictures with Shoot and look at points or areas in them.
// Points are in screen pixels with y growing upwards.
class ScreensVisualTest : public ::testing::Test {
protected:
    // Declared before run_, so the folder outlives the game that uses it.
    support::TempDir dataDir_{"runner-play-visual"};
    void SetUp() override {
        // The level-end interstitial from the first level on, so that it can be seen too.
        engine::AppOptions options = playtest::Options(dataDir_.String(), false);
        std::filesystem::create_directories(options.dataDir);
        options.remoteConfig = options.dataDir + "/remote.json";
        options.windowFollowsClock = false;
        // The file must be complete before GameRun is built from the options; the temporary stream
        // closes it at the end of this statement. RemoteValues is virtual and called from SetUp,
        // not from a constructor, so a derived fixture's values are the ones written.
        std::ofstream(options.remoteConfig) << RemoteValues();
        run_ = std::make_unique<playtest::GameRun>(options);
        ASSERT_TRUE(run_->ok);
        // The cast gives null for any other kind of renderer, and the assertion then stops the
        // test before Shoot could use it.
        renderer_ = dynamic_cast<engine::GlRenderer*>(&run_->app.renderer());
        ASSERT_NE(renderer_, nullptr) << "the windowed game draws through GL";
    }
    void TearDown() override {
        // The time scale is global, and a failed ASSERT can leave a test while the clock is sped
        // up or stopped. Resetting it here keeps that from reaching the next test.
        engine::Time::SetTimeScale(1.f);
        run_.reset();
    }
    virtual std::string RemoteValues() const {
        return R"({ "InterstitialAutoShowAtLevelFinish": true, "InterstitialFirstLevelToDisplay": 1,
                    "InterstitialSafeDuration": 1 })";
    }

    // Draws the current state again, keeps it and writes it as `name`.png.
    Picture Shoot(const std::string& name) {
        // Renders the scene without advancing the game, so taking a picture changes nothing in the
        // run. Both the pixels and the PNG are taken between Render and EndFrame, so they show the
        // same frame.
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
        // A missing control is reported and gives (0, 0), so the test goes on without touching a
        // null pointer. ASSERT cannot be used here, because it needs a function that returns void.
        auto* selectable = engine::UIQuery::Find<engine::Selectable>(run_->scene(), control);
        EXPECT_NE(selectable, nullptr) << control;
        return selectable ? AutoplayBot::ScreenPointOf(*selectable) : Vec2(0.f);
    }
    Vec2 Screen() const {
        return {static_cast<float>(engine::Input::ScreenWidth()),
                static_cast<float>(engine::Input::ScreenHeight())};
    }

    std::unique_ptr<playtest::GameRun> run_;
    // Borrowed from the game in run_ and valid only as long as that lives.
    engine::GlRenderer* renderer_ = nullptr;
};

TEST_F(ScreensVisualTest, LoadingMenuSettingsRunAndFinishShowTheirScreens) {
    const Vec2 screen = Screen();
    ASSERT_TRUE(run_->Until(GameState::Loading, 10));
    run_->Frames(20);
    const Picture loading = Shoot("loading");
    const Rgb backdrop = loading.At(Vec2(20.f, 20.f));
    EXPECT_GT(backdrop.b, backdrop.r + 60) << "the blue loading screen covers the world";
    // A flat or nearly flat screen has few distinct colours, so the count tells a drawn screen
    // from a blank one without fixing its layout.
    EXPECT_GT(loading.ColourCount(), 8) << "dice, title and bar on it";

    ASSERT_TRUE(run_->Until(GameState::Menu, 2000));
    run_->Frames(20);

    const Picture menu = Shoot("menu");
    EXPECT_GT(menu.ColourCount(), 12) << "the menu looks blank";
    // Samples 150 pixels to the left of the centre, since at the centre a letter of the caption
    // could decide the pixel.
    EXPECT_TRUE(IsButtonGreen(menu.At(CentreOf("StartButton") + Vec2(-150.f, 0.f)))) << "the PLAY button";
    const Vec2 settings = CentreOf("SettingsButton");
    // Looks at a square of 60 by 60 pixels. A fifth of it is enough, which leaves room for the
    // icon and for the corners outside the round shape.
    EXPECT_GT(menu.Share(settings - Vec2(30.f), settings + Vec2(30.f), IsWhite), 0.2f)
        << "the round settings button";
    // The area is a band near the top, given as shares of the screen: on 540 by 960 it is x 189 to
    // 351 and y 864 to about 941. Thin letters cover little of it, hence the low limit.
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
    // Compares the same point in both shots. The settings shot has to be at least 40 darker in
    // red: where the menu shows 180, it may show 140 at most.
    EXPECT_LT(settingsShot.At(Vec2(8.f, screen.y * 0.3f)).r + 40, menu.At(Vec2(8.f, screen.y * 0.3f)).r + 1)
        << "the world behind the settings is dimmed";
    run_->TapControl("SettingsPopup/Card/CloseButton");

    // A tap in the middle of the screen starts the run. The settings card covered this very point,
    // so it has to be closed first.
    run_->Tap(Vec2(screen.x * 0.5f, screen.y * 0.5f));
    ASSERT_EQ(run_->State(), GameState::Gameplay);
    run_->FramesUntil([&] { return engine::Time::GameTime() > 0.0 && run_->Gameplay().IsActive(); }, 10);
    // Money earned in the run, so that the finish screen offers the bonus.
    run_->manager->MainWallet()->AddCurrency(IncomeData("test_earnings", 40.f, false));
    // Lets a second and a half of real time pass, so that the shot shows a run under way.
    const double started = engine::Time::RealTime();
    run_->FramesUntil([&] { return engine::Time::RealTime() - started > 1.5; }, 2000);
    const Picture runShot = Shoot("run");
    EXPECT_GT(runShot.ColourCount(), 12);
    // The button stays in the scene while it is hidden, so its place can still be asked for. Some
    // green is allowed there, because the world now shows in that area.
    EXPECT_LT(runShot.Share(CentreOf("StartButton") - Vec2(150.f, 20.f),
                            CentreOf("StartButton") + Vec2(150.f, 20.f), IsButtonGreen),
              0.2f)
        << "the menu's PLAY button is gone during the run";

    // The rest of the road at a faster clock: only the finish screen is wanted.
    engine::Time::SetTimeScale(6.f);
    ASSERT_TRUE(run_->Until(GameState::FinishSuccess, 20000));
    // Back to normal before the ads come: the checks below expect a time scale of 0 while an ad is
    // up and 1 after the last one closes.
    engine::Time::SetTimeScale(1.f);

    auto* watch = engine::FindButton(run_->scene(), "BonusStage/RewardedButton");
    ASSERT_NE(watch, nullptr);
    // The button exists before the offer can be taken, so the test waits until it can be pressed
    // rather than until it is found.
    ASSERT_TRUE(run_->FramesUntil([&] { return watch->IsInteractable(); }, 2000)) << "no bonus offer";
    run_->Frames(10);
    const Picture bonus = Shoot("bonus");
    // The sideways offset is scaled from a layout 1080 wide: on a screen 540 wide, -200 becomes
    // -100 pixels.
    EXPECT_TRUE(
        IsAdPurple(bonus.At(AutoplayBot::ScreenPointOf(*watch) + Vec2(-200.f * screen.x / 1080.f, 40.f))))
        << "the rewarded button";
    // The bar lies 200 units below the centre in a layout of 1080 by 1920. On 540 by 960 that is
    // the point (270, 380), and zone is 25, so the area checked is 50 pixels wide and 20 high.
    const Vec2 bar = Vec2(screen.x * 0.5f, screen.y * 0.5f - 200.f * screen.y / 1920.f);
    const float zone = 50.f * screen.x / 1080.f;
    EXPECT_GT(bonus.Share(bar - Vec2(zone, 10.f), bar + Vec2(zone, 10.f),
                          [](const Rgb& c) { return c.g > 150 && c.g > c.r + 50; }),
              0.3f)
        << "the green middle of the multiplier bar";

    run_->TapControl("BonusStage/RewardedButton");
    // The panel is in the scene before it is shown, so finding it proves nothing yet; IsShown is
    // what the test waits for.
    auto* ad = run_->scene().FindObjectOfType<TavikGames::Marketing::RewardedDummyPanel>();
    ASSERT_NE(ad, nullptr);
    ASSERT_TRUE(run_->FramesUntil([&] { return ad->IsShown(); }, 300)) << "the rewarded ad never showed";
    run_->Frames(5);
    const Picture adShot = Shoot("rewarded-ad");
    EXPECT_GT(adShot.Share(Vec2(screen.x * 0.2f, screen.y * 0.42f), Vec2(screen.x * 0.8f, screen.y * 0.44f),
                           IsAdPurple),
              0.5f)
        << "the ad's picture on its card";
    const Rgb edge = adShot.At(Vec2(6.f, 6.f));
    // The three channels together stay below 90, so on average each is under 30.
    EXPECT_LT(edge.r + edge.g + edge.b, 90) << "the game is darkened behind the ad";
    EXPECT_EQ(engine::Time::TimeScale(), 0.f) << "and stopped";
    // The button has to become ready while the time scale is 0, so the ad's own wait must not
    // depend on game time.
    ASSERT_TRUE(run_->TapWhenReady("RewardedDummyPanel/Card/GetRewardButton", 600));

    auto* cont = engine::FindButton(run_->scene(), "ContinueButton");
    ASSERT_NE(cont, nullptr);
    ASSERT_TRUE(run_->FramesUntil([&] { return cont->IsInteractable(); }, 2000));
    run_->Frames(10);
    const Picture finish = Shoot("finish");
    EXPECT_TRUE(IsButtonGreen(finish.At(AutoplayBot::ScreenPointOf(*cont) + Vec2(-150.f, 0.f))))
        << "CONTINUE button";
    // The mirror image of the bar's offset: 200 units above the centre, which is (270, 580) on 540
    // by 960.
    const Vec2 star = Vec2(screen.x * 0.5f, screen.y * 0.5f + 200.f * screen.y / 1920.f);
    const Rgb gold = finish.At(star);
    EXPECT_GT(gold.r, 180) << "the star over the sunburst";
    // The lead of red over blue tells gold from white, which would pass the check on red alone.
    EXPECT_GT(gold.r, gold.b + 60);

    run_->Tap(AutoplayBot::ScreenPointOf(*cont));
    // This ad appears after the very first level because the fixture's RemoteValues turn it on
    // from level 1.
    auto* interstitial = run_->scene().FindObjectOfType<TavikGames::Marketing::InterstitialDummyPanel>();
    ASSERT_NE(interstitial, nullptr);
    ASSERT_TRUE(run_->FramesUntil([&] { return interstitial->IsShown(); }, 120)) << "no interstitial";
    run_->Frames(5);
    const Picture interstitialShot = Shoot("interstitial");
    // Blue needs a lead over red only, so lighter blues with much green in them pass here as well,
    // unlike with IsAdPurple.
    EXPECT_GT(interstitialShot.Share(Vec2(screen.x * 0.2f, screen.y * 0.55f),
                                     Vec2(screen.x * 0.8f, screen.y * 0.57f),
                                     [](const Rgb& c) { return c.b > 180 && c.b > c.r + 60; }),
              0.5f)
        << "the ad's blue picture on its card";
    EXPECT_EQ(run_->State(), GameState::Menu) << "the next level waits behind the ad";
    ASSERT_TRUE(run_->TapWhenReady("InterstitialDummyPanel/Card/CloseButton", 600));
    EXPECT_FALSE(interstitial->IsShown());
    // Closing the ad has to give the game its clock back.
    EXPECT_EQ(engine::Time::TimeScale(), 1.f);

    // From the second level on the menu sells the upgrades kept for the start, once its offers
    // are declined.
    ASSERT_TRUE(run_->TapWhenReady("PowerIncreaseOffer/Card/NoThanksButton"));
    ASSERT_TRUE(run_->TapWhenReady("MathGateLimitOffer/Card/NoThanksButton"));
    run_->Frames(10);
    const Picture upgrades = Shoot("menu-upgrades");
    const Vec2 power = CentreOf("MenuPanel/UpgradesPanel/Items/UpgradeItemWidget");
    const Rgb red = upgrades.At(power + Vec2(0.f, 120.f * screen.y / 1920.f));  // its title bar
    EXPECT_GT(red.r, red.g + 80) << "the power upgrade's red frame";
}

TEST_F(ScreensVisualTest, BackShowsTheQuitQuestionInTheMenuAndThePausePanelInARun) {
    const Vec2 screen = Screen();
    const Vec2 centre = Vec2(screen.x * 0.5f, screen.y * 0.5f);
    // The key is held for one frame, so that press and release fall into different frames. The
    // five frames after it give the panel time to appear or go.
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
    // The strip is 400 pixels wide and 20 high, and starts 90 pixels above the centre.
    EXPECT_GT(quit.Share(centre + Vec2(-200.f, 90.f), centre + Vec2(200.f, 110.f), IsWhite), 0.3f)
        << "the white card under the question";
    EXPECT_TRUE(isQuitRed(quit.At(CentreOf("QuitButton") + Vec2(-150.f, 0.f)))) << "the red QUIT button";
    EXPECT_TRUE(IsButtonGreen(quit.At(CentreOf("StayButton") + Vec2(-150.f, 0.f)))) << "KEEP PLAYING";
    // The second press takes the question away again. If it stayed, the tap below could not start
    // the run, and the assertion on the state would catch that.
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

// Both popup offers due on the very first level, so that they show over the first menu.
class OfferScreensVisualTest : public ScreensVisualTest {
protected:
    // Replaces the base fixture's values as a whole, so the interstitial settings from there are
    // not in this config. Both level lists contain 1, the first level.
    std::string RemoteValues() const override {
        return R"({ "ExamplePopupCanShownAtSessionStart": true, "ExamplePopupShownReadableLevelIndexes": [1, 3],
                    "MathGateLimitPopupCanShownAtSessionStart": true,
                    "MathGateLimitPopupShownReadableLevelIndexes": [1, 3] })";
    }
};

TEST_F(OfferScreensVisualTest, BothOffersPopOverTheDimmedMenu) {
    const Vec2 screen = Screen();
    ASSERT_TRUE(run_->Until(GameState::Menu, 2000));
    auto* claim = engine::FindButton(run_->scene(), "MathGateLimitOffer/Card/ClaimButton");
    ASSERT_NE(claim, nullptr);
    // The claim button can be pressed only once a rewarded ad is ready, so this wait comes before
    // the shot.
    ASSERT_TRUE(run_->FramesUntil([&] { return claim->IsInteractable(); }, 2000)) << "no ad became ready";
    run_->Frames(40);
    const Picture offers = Shoot("offers");
    // Both offsets are scaled from 1080 by 1920: on 540 by 960 the sample is 90 pixels left of the
    // button's centre and 20 above it.
    for (const char* card : {"PowerIncreaseOffer/Card/ClaimButton", "MathGateLimitOffer/Card/ClaimButton"})
        EXPECT_TRUE(IsAdPurple(
            offers.At(CentreOf(card) + Vec2(-180.f * screen.x / 1080.f, 40.f * screen.y / 1920.f))))
            << card;
    // 0.5 - 430 / 1920 is about 0.276, which is 265 pixels from the bottom on a screen 960 high.
    const Vec2 stats = Vec2(screen.x * 0.5f, screen.y * (0.5f - 430.f / 1920.f));  // between the lines
    EXPECT_GT(offers.Share(stats - Vec2(150.f, 60.f), stats + Vec2(150.f, 60.f), IsWhite), 0.3f)
        << "the white card behind the stat comparison";
    const Rgb edge = offers.At(Vec2(4.f, screen.y * 0.5f));
    EXPECT_LT(edge.r + edge.g + edge.b, 300) << "the menu is dimmed behind the offers";

    // The final check needs both offers gone: PLAY has to show its plain green again, without the
    // dimming.
    ASSERT_TRUE(run_->TapWhenReady("PowerIncreaseOffer/Card/NoThanksButton"));
    ASSERT_TRUE(run_->TapWhenReady("MathGateLimitOffer/Card/NoThanksButton"));
    run_->Frames(5);
    const Picture menu = Shoot("menu-after-offers");
    EXPECT_TRUE(IsButtonGreen(menu.At(CentreOf("StartButton") + Vec2(-150.f, 0.f))))
        << "the PLAY button again";
}

// The real gun chain, so that the year bar shows over the menu and the run.
class YearPanelScreensVisualTest : public ScreensVisualTest {
protected:
    std::string RemoteValues() const override { return R"({ "EnableMainPlayerFakeGun": false })"; }

    // The year panel's delays run on real time; coins and notifications on game time, which falls
    // behind real time when a loaded machine clamps long frames.
    void WaitRealSeconds(double seconds) {
        // Runs frames until the clock has moved on by the given time. The limit of 2000 keeps a
        // clock that stands still from hanging the test.
        const double started = engine::Time::RealTime();
        run_->FramesUntil([&] { return engine::Time::RealTime() - started > seconds; }, 2000);
    }
    void WaitGameSeconds(double seconds) {
        const double started = engine::Time::GameTime();
        run_->FramesUntil([&] { return engine::Time::GameTime() - started > seconds; }, 2000);
    }
};

TEST_F(YearPanelScreensVisualTest, DiceFlyIntoTheYearBarAndCoinsBurstToTheCounter) {
    const Vec2 screen = Screen();
    ASSERT_TRUE(run_->Until(GameState::Menu, 2000));
    auto* ui = run_->scene().FindObjectOfType<UIManager>();
    ASSERT_NE(ui, nullptr);
    UpgradeYearPanelController& panel = *ui->upgradeYearPanelController;
    CurrencyHudWidget& counter = *ui->currencyHudWidget;
    run_->Tap(Vec2(screen.x * 0.5f, screen.y * 0.5f));
    ASSERT_EQ(run_->State(), GameState::Gameplay);
    // Raises the year event by hand instead of playing up to it, so the bar's state does not
    // depend on how the run goes.
    run_->Gameplay().OnYearUpdated.Raise(10.f, 6.f, run_->Gameplay().mainGunCollection, false);
    WaitRealSeconds(0.5);
    ASSERT_TRUE(panel.IsShown());

    // A line of dice just in front of the player, as a broken year item leaves it.
    engine::Camera& camera = *run_->Gameplay().cameraController->GameCamera();
    engine::GameObject* line = run_->scene().CreateGameObject("SpreadLine");
    line->transform().SetPosition(camera.transform().Position() + camera.transform().Forward() * 14.f);
    std::vector<engine::Handle<engine::GameObject>> dice;
    for (int i = 0; i < 3; ++i) {
        // The dice are children of the line, because the line's transform is what is handed to the
        // year panel below.
        engine::GameObject* die = engine::TemplateLibrary::Default().Instantiate(
            "dice/SpreadD6", run_->scene(), &line->transform());
        ASSERT_NE(die, nullptr);
        // Puts the three dice side by side at x = -0.6, 0 and 0.6.
        die->transform().SetLocalPosition({(float(i) - 1.f) * 0.6f, 0.f, 0.f});
        die->transform().SetLocalScale(engine::Vec3(0.55f));
        // Handles instead of raw pointers: the panel takes the dice over, and a handle can still
        // be asked whether its object is alive.
        dice.emplace_back(die);
    }
    run_->Gameplay().SpreadedObjectsToYearPanel(line->transform());
    // Picks a moment in the middle of the flight. Much later the dice would have reached the bar,
    // and the Alive check below would fail.
    WaitRealSeconds(0.75);
    const Picture flight = Shoot("year-panel-dice");
    const auto isGold = [](const Rgb& c) { return c.r > 200 && c.g > 140 && c.b < 110; };
    const auto isDieWhite = [](const Rgb& c) { return c.r > 170 && c.g > 170 && c.b > 170; };
    const engine::RectTransform& fill = *panel.fillImage->GetComponent<engine::RectTransform>();
    // The fill's ends are taken in its local space, 4 units in from each edge, and then turned
    // into screen points. The null camera is for a canvas that is drawn straight onto the screen.
    const Vec2 fillStart = engine::RectTransformUtility::WorldToScreenPoint(
        nullptr, fill.transform().TransformPoint(engine::Vec3(fill.GetRect().XMin() + 4.f, 0.f, 0.f)));
    const Vec2 fillEnd = engine::RectTransformUtility::WorldToScreenPoint(
        nullptr, fill.transform().TransformPoint(engine::Vec3(fill.GetRect().XMax() - 4.f, 0.f, 0.f)));
    // Walks along the bar from start to end. If it ran from x = 100 to x = 400, the two samples
    // would be at 190 and 370, so the fill must end somewhere between them.
    EXPECT_GT(flight.CountAround(fillStart + (fillEnd - fillStart) * 0.3f, 3, isGold), 20)
        << "the year bar is filled at 30%";
    EXPECT_EQ(flight.CountAround(fillStart + (fillEnd - fillStart) * 0.9f, 3, isGold), 0)
        << "and empty at 90%";
    int seen = 0;
    for (const auto& die : dice) {
        ASSERT_TRUE(die.Alive()) << "still on the way to the bar";
        // Handing over the line must have moved each die from the line to the camera, so that it
        // flies along with the view.
        EXPECT_EQ(die->transform().Parent(), &camera.transform());
        // Around the pips.
        seen += flight.CountAround(Vec2(camera.WorldToScreenPoint(die->transform().Position())), 10,
                                   isDieWhite) > 120;
    }
    EXPECT_GE(seen, 2) << "the dice are seen flying";

    // Frames at their own pace again after the shot, so the burst is not braked in one long frame.
    run_->Frames(5);
    run_->manager->MainWallet()->AddCurrencyWithBlast(IncomeData("test_blast", 60.f, false),
                                                      Vec2(screen.x * 0.5f, screen.y * 0.45f));
    // Past the burst, on the way to the counter.
    const double blasted = engine::Time::GameTime();
    // Waits in game time, as the coins do: the burst's own duration and a little more, so that the
    // coins have left the burst but not yet landed.
    run_->FramesUntil(
        [&] { return engine::Time::GameTime() - blasted > counter.particleBurstDuration + 0.12f; }, 600);
    const Picture coins = Shoot("money-coins");
    int coinsSeen = 0, flying = 0;
    for (const auto& particle : counter.ParticlePool()) {
        // The pool also keeps coins that are not in use, and these have no place in the picture.
        if (!particle->IsActive()) continue;
        ++flying;
        const Vec2 at = engine::RectTransformUtility::WorldToScreenPoint(
            nullptr, particle->Image()->transform().Position());
        coinsSeen += coins.CountAround(at, 8, isGold) > 60;  // around the dark sign
    }
    EXPECT_GT(flying, 0) << "coins in the air";
    // At least half of the coins must be found: with 7 in the air, 4 are needed and 3 are too few.
    // With none in the air this would hold by itself, hence the check before it.
    EXPECT_GE(coinsSeen * 2, flying) << "and drawn where they are";
    // Read while the coins are still flying. The whole 60 has to be missing from the target at
    // this point, or the sum below would not come out.
    const float before = counter.TargetAmount();
    WaitGameSeconds(2.0);
    EXPECT_FLOAT_EQ(counter.TargetAmount(), before + 60.f) << "every coin landed on the counter";

    // The pre-ending money stack's text in the world, and one on the canvas.
    FadingNotificationCreator& notes = *FadingNotificationCreator::Instance();
    // The world text stands 8 units in front of the camera. The canvas text is placed 2 units
    // further left, so that the two do not cover each other.
    const engine::Vec3 stack = camera.transform().Position() + camera.transform().Forward() * 8.f;
    notes.ShowNotification("+25 <sprite=0>", stack, engine::math::Up,
                           FadingNotificationCreator::CreationSpace::World, true);
    notes.ShowNotification("GREAT!", stack - camera.transform().Right() * 2.f, engine::math::Up,
                           FadingNotificationCreator::CreationSpace::UI, true);
    // Short enough that both texts are still alive and readable in the shot.
    WaitGameSeconds(0.2);
    const Picture texts = Shoot("notifications");
    // Gold blended over whatever the world shows behind the half-faded text.
    const auto isYellow = [](const Rgb& c) { return c.r > 150 && c.g > 120 && c.b + 60 < c.r; };
    const auto isLight = [](const Rgb& c) { return c.r > 195 && c.g > 195 && c.b > 185; };
    int shown = 0;
    for (const auto& item : notes.Pool()) {
        // The pool may hold empty places and texts that have finished, and both are passed over.
        if (!item || !item->IsAlive()) continue;
        const bool inWorld = item->Space() == FadingNotificationCreator::CreationSpace::World;
        // The two kinds of text live in different spaces: one goes through the game camera, while
        // the other is on the canvas and is converted without a camera.
        const Vec2 at =
            inWorld ? Vec2(camera.WorldToScreenPoint(item->transform().Position()))
                    : engine::RectTransformUtility::WorldToScreenPoint(nullptr, item->transform().Position());
        // Half faded by now, and centred between letters.
        shown += texts.CountAround(at, 40, inWorld ? +isYellow : +isLight) > 40;
    }
    // Exactly two: one text for each call above, both found in their own colour.
    EXPECT_EQ(shown, 2) << "the yellow world text and the white canvas text";
}

}  // namespace
