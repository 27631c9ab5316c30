// The game played headless from start-up, through the real screens and the real finger path.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GameRun.h"
#include "engine/input/Input.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIQuery.h"
#include "game/economy/PlayerWallet.h"
#include "game/player/MainPlayerController.h"
#include "game/runner/RunnerFollowerBase.h"
#include "game/support/AudioManager.h"
#include "game/support/HapticManager.h"
#include "game/ui/SettingsPopup.h"

namespace playtest {
namespace {

// The middle of the screen: no control there, only the world behind the menu.
engine::Vec2 EmptySpot() {
    return {engine::Input::ScreenWidth() * 0.5f, engine::Input::ScreenHeight() * 0.5f};
}

// A missing label comes back as readable text instead of a null dereference, so the comparison
// with "Level N" fails and prints the cause.
std::string LevelLabel(GameRun& run) {
    auto* label = engine::UIQuery::Find<engine::Text>(run.scene(), "LevelHUD/LevelText");
    return label ? label->text : std::string("<no label>");
}

TEST(PlayTest, ThreeLevelsFromStartUpThroughTheScreens) {
    const support::TempDir dataDir("runner-play-three-levels");
    GameRun run(Options(dataDir.String()));
    ASSERT_TRUE(run.ok);
    // The expected history grows alongside the play: two start-up changes, then three for each
    // level, eleven pairs in all. Comparing it whole at the end also catches a change that
    // happened between two state checks and was undone before the next one.
    std::vector<StateChange> expected = {{GameState::None, GameState::Loading},
                                         {GameState::Loading, GameState::Menu}};

    ASSERT_TRUE(run.Until(GameState::Menu, 600)) << "loading never ended";
    for (int level = 0; level < 3; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        EXPECT_EQ(LevelManager::Instance()->LinearLevelIndex(), level) << "the stored index";
        EXPECT_EQ(LevelLabel(run), "Level " + std::to_string(level + 1));

        // Thirty frames without input show that the menu does not start the run on its own.
        run.Frames(30);
        EXPECT_EQ(run.State(), GameState::Menu) << "the menu waits for the player";
        // Level 2 offers both popups, one above the other; they keep the run from starting.
        if (level == 1) {
            // The loop counts from zero, so this branch is the level labelled "Level 2". Both
            // offers have to be declined before the tap below can reach the world.
            run.Tap(EmptySpot());
            EXPECT_EQ(run.State(), GameState::Menu) << "a tap beside the offers does not start the run";
            ASSERT_TRUE(run.TapWhenReady("PowerIncreaseOffer/Card/NoThanksButton"));
            ASSERT_TRUE(run.TapWhenReady("MathGateLimitOffer/Card/NoThanksButton"));
            run.Frames(2);
        }
        run.Tap(EmptySpot());
        // This stops the test at once on failure; otherwise the wait below would spend its whole
        // budget of 20000 frames on a run that never began.
        ASSERT_EQ(run.State(), GameState::Gameplay) << "a tap on the world starts the run";

        // No finger touches the screen during the run, so the level has to be finishable without
        // any steering.
        ASSERT_TRUE(run.Until(GameState::FinishSuccess)) << "the run never ended";
        run.Frames(10);
        EXPECT_EQ(run.State(), GameState::FinishSuccess) << "the finish screen waits for the player";
        // The bonus offer depends on the money earned in the level. With nothing earned, its
        // button is not waited for and the test goes straight to continuing.
        if (run.Gameplay().EarnedSoftCurrencyInLevel() > 0.f) {
            ASSERT_TRUE(run.TapWhenReady("NoThanksButton")) << "the bonus offer could not be declined";
        }
        ASSERT_TRUE(run.TapWhenReady("ContinueButton")) << "no continue button could be pressed";
        ASSERT_TRUE(run.Until(GameState::Menu, 120)) << "continue did not lead to the next level";
        // Loading appears only in the start-up pairs: later levels go from the finish screen
        // directly back to the menu, so each pass adds exactly these three changes.
        expected.insert(expected.end(), {{GameState::Menu, GameState::Gameplay},
                                         {GameState::Gameplay, GameState::FinishSuccess},
                                         {GameState::FinishSuccess, GameState::Menu}});
    }
    // The stored index counts from zero and the label from one, so after levels 0, 1 and 2 the
    // menu stands at index 3 and reads "Level 4".
    EXPECT_EQ(LevelManager::Instance()->LinearLevelIndex(), 3);
    EXPECT_EQ(LevelLabel(run), "Level 4");
    EXPECT_EQ(run.states, expected);
    EXPECT_EQ(run.game.FinishedLevels().size(), 3u);
    EXPECT_EQ(Unexpected(run.problems), std::vector<std::string>{});
}

// The bot alone: --autoplay --levels 3 plays, prints a line per level and quits by itself.
TEST(PlayTest, AutoplayFinishesTheAskedLevelsAndQuits) {
    const support::TempDir dataDir("runner-play-autoplay");
    GameRun run(AutoplayOptions(dataDir.String(), 3));
    ASSERT_TRUE(run.ok);
    // The capture begins after start-up and ends with Run, because the text is compared whole
    // further down: a single additional line would make it differ from the level lines.
    testing::internal::CaptureStdout();
    const int code = run.app.Run();
    const std::string printed = testing::internal::GetCapturedStdout();

    EXPECT_EQ(code, 0);
    ASSERT_EQ(run.game.FinishedLevels().size(), 3u) << "quit before or without three levels";
    // The expected output is rebuilt from the records with the game's own formatter, one line
    // break after each, so both the order and the number of printed lines are checked.
    std::string lines;
    for (size_t i = 0; i < 3; ++i) {
        const GameMain::LevelRecord& record = run.game.FinishedLevels()[i];
        EXPECT_EQ(record.linearLevelIndex, static_cast<int>(i));
        EXPECT_GT(record.levelID, 0);
        EXPECT_GT(record.gameTime, 1.f);
        EXPECT_GT(record.shots, 0) << "the gun fired";
        EXPECT_GT(record.gates, 0) << "every level has gates in the bot's way";
        // Integer division rounds the bound down: 41 shots need at least 21 sounds. Not each shot
        // has to be heard on its own.
        EXPECT_GT(record.sounds, record.shots / 2) << "shots, hits and gates are heard";
        // The first level has no predecessor to compare with. For the later ones the count may
        // stay equal, since a bot short of money buys nothing.
        if (i > 0) {
            EXPECT_GE(record.upgrades, run.game.FinishedLevels()[i - 1].upgrades) << "bought levels are kept";
        }
        lines += GameMain::FormatLevelLine(record) + "\n";
    }
    EXPECT_EQ(printed, lines);
    EXPECT_NE(printed.find("level index=0 id="), std::string::npos);
    EXPECT_NE(printed.find(" depth="), std::string::npos);
    ASSERT_GE(run.game.FinishedLevels().size(), 2u);
    EXPECT_EQ(run.game.FinishedLevels()[0].upgrades, 0) << "the first menu shows no upgrades";
    EXPECT_GE(run.game.FinishedLevels()[1].upgrades, 1) << "the second menu's panel is bought from";
    EXPECT_GT(run.game.FinishedLevels()[0].layered, 0) << "the first level's shielded gate loses layers";
    // The instance is tested for null before use, and -1 stands for "no manager". That is the
    // expected answer here, although the GameRun object itself is still alive.
    EXPECT_EQ(LevelManager::Instance() ? LevelManager::Instance()->LinearLevelIndex() : -1, -1)
        << "the scene is gone after the run";
}

// A run the bot cannot finish in time is reported as such, and the process fails.
TEST(PlayTest, AutoplayRunPastItsTimeLimitIsATimeout) {
    const support::TempDir dataDir("runner-play-autoplay-timeout");
    engine::AppOptions options = Options(dataDir.String());
    options.autoplay = true;
    options.levels = 3;
    options.frames = 60 * 60;
    GameRun run(options);
    ASSERT_TRUE(run.ok);
    auto* bot = run.scene().FindObjectOfType<AutoplayBot>();
    ASSERT_NE(bot, nullptr);
    // The bot exists once GameRun has started the game, so its limit is lowered here, before Run
    // plays the first level. One unit is too short for a level: the autoplay test above expects
    // more than that from each record's game time.
    bot->runTimeout = 1.f;
    testing::internal::CaptureStdout();
    const int code = run.app.Run();
    const std::string printed = testing::internal::GetCapturedStdout();

    EXPECT_EQ(code, GameMain::TimedOutExitCode);
    // Three levels were asked for, yet one record is expected: the level that timed out is
    // recorded too, and no further level follows it.
    ASSERT_EQ(run.game.FinishedLevels().size(), 1u) << "the run stops at the first timeout";
    EXPECT_NE(printed.find("level index=0 "), std::string::npos) << printed;
    EXPECT_NE(printed.find(" result=timeout "), std::string::npos) << printed;
    EXPECT_EQ(printed.find("result=success"), std::string::npos) << printed;
}

// Escape in the menu asks, and the quit button ends the application cleanly.
TEST(PlayTest, QuitQuestionEndsTheGame) {
    const support::TempDir dataDir("runner-play-quit-question");
    GameRun run(Options(dataDir.String()));
    ASSERT_TRUE(run.ok);
    ASSERT_TRUE(run.Until(GameState::Menu, 600));
    // The key stays down for one whole frame, so that the frame sees the press, and is let go
    // before the button is tapped.
    engine::ScriptedInput::PressKey(engine::Key::Escape);
    run.Frames(1);
    engine::ScriptedInput::ReleaseKey(engine::Key::Escape);
    ASSERT_TRUE(run.TapWhenReady("QuitQuestionPanel/Card/QuitButton"));
    EXPECT_TRUE(run.app.QuitRequested());
    // Quitting has already been requested by the button, so Run is called here for its exit code
    // and not to play on.
    EXPECT_EQ(run.app.Run(), 0);
}

// The same bot on the same first level, with and without stored Power levels: stronger shots break
// deeper into the pre-ending rows and collect more of their money.
TEST(PlayTest, UpgradedPowerGoesDeeperAndEarnsMore) {
    std::vector<GameMain::LevelRecord> records;
    // Both passes use the same seed and a new data directory, so the stored Power level is what
    // differs between them and nothing saved by the first reaches the second.
    for (const int powerLevel : {1, 30}) {
        const support::TempDir dataDir("runner-play-power");
        engine::AppOptions options = Options(dataDir.String());
        options.autoplay = true;
        options.levels = 1;
        options.frames = 60 * 60 * 3;
        GameRun run(options);
        ASSERT_TRUE(run.ok);
        // The level is stored after the application has started on this pass's directory and
        // before Run plays, so the bot's only level is played with it.
        engine::Prefs::SetInt("PowerUpgradeItem", powerLevel);
        testing::internal::CaptureStdout();
        run.app.Run();
        testing::internal::GetCapturedStdout();
        // The exit code is not looked at, so this check is what ensures that there is a record to
        // read in the next line.
        ASSERT_EQ(run.game.FinishedLevels().size(), 1u);
        records.push_back(run.game.FinishedLevels()[0]);
    }
    // Index 0 is the run at Power level 1 and index 1 the run at level 30. Both comparisons are
    // strict, so an upgrade without effect fails.
    EXPECT_GT(records[1].depth, records[0].depth) << GameMain::FormatLevelLine(records[0]) << "\n"
                                                  << GameMain::FormatLevelLine(records[1]);
    EXPECT_GT(records[1].money, records[0].money);
}

// Headless runs go through both bonus paths and the ads: the bot watches the bonus ad on some
// levels (seeded), declines it on the others, and closes the level-end interstitial.
TEST(PlayTest, AutoplayTakesAndDeclinesTheBonusAndWatchesTheAds) {
    const support::TempDir dataDir("runner-play-autoplay-ads");
    const std::string dir = dataDir.String();
    const std::string remote = dir + "/remote.json";
    std::ofstream(remote)
        << R"({ "InterstitialAutoShowAtLevelFinish": true, "InterstitialSafeDuration": 1 })";
    // The temporary stream above closes at the end of its statement, so the configuration file is
    // complete on disk before the application is given its path.
    engine::AppOptions options = Options(dir);
    options.autoplay = true;
    options.levels = 5;
    options.remoteConfig = remote;
    options.frames = 60 * 60 * 8;
    GameRun run(options);
    ASSERT_TRUE(run.ok);
    testing::internal::CaptureStdout();
    // Each run earns some money, so that the bonus is offered.
    bool paid = false;
    // The predicate serves as a hook before each frame and never ends the wait itself: it returns
    // false throughout, so frames run until the bot quits or the frame budget is used up. The
    // result carries no information and is ignored.
    run.FramesUntil(
        [&] {
            // Leaving Gameplay clears the flag, which gives one payment per level. Without the
            // flag, money would be added on every active frame; without the reset, only the first
            // level would be sure of its offer.
            if (run.State() != GameState::Gameplay) paid = false;
            if (!paid && run.State() == GameState::Gameplay && run.Gameplay().IsActive()) {
                run.manager->MainWallet()->AddCurrency(IncomeData("test_earnings", 30.f, false));
                paid = true;
            }
            return false;
        },
        options.frames);
    const std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_EQ(run.game.FinishedLevels().size(), 5u) << printed;

    int taken = 0, declined = 0, ads = 0, offersClaimed = 0, offersShown = 0;
    for (const GameMain::LevelRecord& record : run.game.FinishedLevels()) {
        SCOPED_TRACE(GameMain::FormatLevelLine(record));
        // The two outcomes are counted by adding booleans. A record with neither value adds to
        // neither counter, and the sum checked after the loop then falls below five.
        const bool wasTaken = record.bonus == "taken";
        taken += wasTaken;
        declined += record.bonus == "declined";
        const int shown = record.ads;
        // The rewarded ad when taken, and the interstitial at every level end from the second on.
        EXPECT_EQ(shown, (wasTaken ? 1 : 0) + (record.linearLevelIndex >= 1 ? 1 : 0));
        ads += shown;
        offersClaimed += record.offersClaimed;
        offersShown += record.offersShown;
        EXPECT_NE(printed.find(GameMain::FormatLevelLine(record)), std::string::npos);
    }
    EXPECT_GT(taken, 0) << printed;
    EXPECT_GT(declined, 0) << printed;
    EXPECT_EQ(taken + declined, 5) << "every level earned money and met the offer";
    // Levels 2 and 4 show both offers; some are claimed through an ad, the others declined.
    EXPECT_EQ(offersShown, 4) << printed;
    // Together with the next line this demands a mix: of four offers shown, one to three may be
    // claimed, so both answers are exercised.
    EXPECT_GT(offersClaimed, 0) << printed;
    EXPECT_LT(offersClaimed, offersShown) << printed;
    // Ads watched for menu offers are missing from the records' ad counts, so they are added here
    // from the claimed offers.
    EXPECT_EQ(engine::Prefs::GetInt("TotalWatchedRewardedCount", 0), taken + offersClaimed);
    // Taking the bonus ads out leaves the interstitials, one for each level from index 1 to 4.
    // With two bonuses taken, ads is 6, and 6 - 2 - 1 gives the 3 that were watched to the end.
    EXPECT_EQ(engine::Prefs::GetInt("TotalWatchedInterstitialCount", 0), ads - taken - 1)
        << "all but the last level's, still on screen when the run quits";
    EXPECT_EQ(Unexpected(run.problems), std::vector<std::string>{});
}

// Randomness comes from the seed alone: two bot runs with the same seed print the same lines.
TEST(PlayTest, SameSeedPrintsTheSameLevelLines) {
    std::vector<std::string> printed;
    for (int i = 0; i < 2; ++i) {
        // Each pass starts from an empty directory. A shared one would let the second pass
        // continue from the first one's save and print other levels.
        const support::TempDir dataDir("runner-play-seed");
        GameRun run(AutoplayOptions(dataDir.String(), 3));
        ASSERT_TRUE(run.ok);
        testing::internal::CaptureStdout();
        EXPECT_EQ(run.app.Run(), 0);
        printed.push_back(testing::internal::GetCapturedStdout());
    }
    // Two empty or cut-off outputs would also be equal, so the third level's line has to be
    // present before the comparison means anything.
    EXPECT_NE(printed[0].find("level index=2 "), std::string::npos) << printed[0];
    EXPECT_EQ(printed[1], printed[0]);
}

// A tap on a menu button is the button's: the run does not start under it.
TEST(PlayTest, TapsOnButtonsDoNotStartTheRun) {
    const support::TempDir dataDir("runner-play-button-taps");
    GameRun run(Options(dataDir.String()));
    ASSERT_TRUE(run.ok);
    ASSERT_TRUE(run.Until(GameState::Menu, 600));
    // The pointer is taken while the popup is still hidden and is used again after it has opened
    // and closed.
    auto* popup = run.scene().FindObjectOfType<SettingsPopup>(true);
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->IsShown());

    // TapControl taps at once, without waiting for the control to become pressable as TapWhenReady
    // does. If the control is missing, the assertion leaves only the helper, and the checks below
    // still run.
    run.TapControl("SettingsButton");
    EXPECT_EQ(run.State(), GameState::Menu) << "the settings button started the run";
    EXPECT_TRUE(popup->IsShown());

    // With the settings open, the dimmed background takes the tap.
    run.Tap(EmptySpot());
    EXPECT_EQ(run.State(), GameState::Menu) << "a tap on the open settings started the run";
    run.TapControl("SettingsPopup/Card/SoundRow/Toggle");
    EXPECT_EQ(run.State(), GameState::Menu);

    run.TapControl("SettingsPopup/Card/CloseButton");
    EXPECT_FALSE(popup->IsShown());
    EXPECT_EQ(run.State(), GameState::Menu);

    // This is the same point that did nothing while the settings were open, so it was the popup
    // that held the run back.
    run.Tap(EmptySpot());
    EXPECT_EQ(run.State(), GameState::Gameplay) << "once closed, a tap on the world starts the run";
}

TEST(PlayTest, StartButtonStartsTheRun) {
    const support::TempDir dataDir("runner-play-start-button");
    GameRun run(Options(dataDir.String()));
    ASSERT_TRUE(run.ok);
    ASSERT_TRUE(run.Until(GameState::Menu, 600));
    run.TapControl("StartButton");
    // The tap helper has already run three frames, so the change is expected by now and no further
    // waiting is allowed.
    EXPECT_EQ(run.State(), GameState::Gameplay);
    EXPECT_EQ(run.states.back(), StateChange(GameState::Menu, GameState::Gameplay)) << "started once";
}

// Sound and vibration switched off stay off after the game is closed and opened again.
TEST(PlayTest, SettingsSurviveARestart) {
    const support::TempDir dataDir("runner-play-settings");
    const std::string dir = dataDir.String();
    {
        // The inner block destroys the first game before the second opens the same directory. The
        // directory object lives outside it, so the saved settings are still there.
        GameRun run(Options(dir));
        ASSERT_TRUE(run.ok);
        ASSERT_TRUE(run.Until(GameState::Menu, 600));
        EXPECT_TRUE(AudioManager::IsSoundEnabled()) << "a new player has sound on";
        EXPECT_TRUE(HapticManager::IsVibrationEnabled());
        run.TapControl("SettingsButton");
        run.TapControl("SettingsPopup/Card/SoundRow/Toggle");
        run.TapControl("SettingsPopup/Card/VibrationRow/Toggle");
        EXPECT_FALSE(AudioManager::IsSoundEnabled());
        EXPECT_FALSE(HapticManager::IsVibrationEnabled());
        run.TapControl("SettingsPopup/Card/CloseButton");
    }
    GameRun again(Options(dir));
    ASSERT_TRUE(again.ok);
    ASSERT_TRUE(again.Until(GameState::Menu, 600));
    EXPECT_FALSE(AudioManager::IsSoundEnabled());
    EXPECT_FALSE(HapticManager::IsVibrationEnabled());
    again.TapControl("SettingsButton");
    auto* sound = engine::FindToggle(again.scene(), "SettingsPopup/Card/SoundRow/Toggle");
    auto* vibration = engine::FindToggle(again.scene(), "SettingsPopup/Card/VibrationRow/Toggle");
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(vibration, nullptr);
    EXPECT_FALSE(sound->IsOn()) << "the switch shows the stored setting";
    EXPECT_FALSE(vibration->IsOn());
    // The switch starts from off, so one tap has to turn the sound on. This shows that the
    // restored switch still drives the setting and does not merely display it.
    again.TapControl("SettingsPopup/Card/SoundRow/Toggle");
    EXPECT_TRUE(AudioManager::IsSoundEnabled());
}

// A bot that prefers one side steers the player there through the drag input.
class RightSideBot final : public AutoplayBot {
public:
    // The score peaks at 0 for an offset of 0.5 and falls with distance on either side: 0.3 scores
    // -0.2 and -0.5 scores -1. The road view is ignored, so gates and obstacles cannot draw the
    // bot elsewhere.
    float ScoreLane(float offset, const RoadView&) const override { return -std::abs(offset - 0.5f); }
};

TEST(PlayTest, BotSteersTowardTheLaneItScoresBest) {
    const support::TempDir dataDir("runner-play-steering");
    GameRun run(Options(dataDir.String()));
    ASSERT_TRUE(run.ok);
    // The options do not ask for autoplay, so this bot is added by hand. It also has to start the
    // run, since the test sends no tap.
    run.scene().CreateGameObject("Bot")->AddComponent<RightSideBot>();
    ASSERT_TRUE(run.Until(GameState::Gameplay, 1200)) << "the bot did not start the run";
    // The player needs time to move across, so the offset is read after 180 frames and may lie up
    // to 0.1 from the target.
    run.Frames(180);
    RunnerFollowerBase* follower = run.Gameplay().MainPlayerController()->runnerFollower.Get();
    ASSERT_NE(follower, nullptr);
    EXPECT_NEAR(follower->ActiveRoadOffset(), 0.5f, 0.1f);
}

}  // namespace
}  // namespace playtest
