/*
 * Plays small in-memory levels through the gameplay controller and checks the run's life: prepare,
 * start, finish or stop, report, unload. Time moves only when a test steps frames, 60 to the
 * second, so delays are checked by counting them. Handlers record stages, results and year
 * progress, and some check order from the inside, where it can still be seen. The later tests
 * cover what is kept between runs: the depth record, upgrades, year points and stored counters. A
 * level has to be prepared before it is started, and one unloaded before the next is prepared.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/prefs/PreferencesStore.h"
#include "game/core/PlayerPrefKeys.h"
#include "game/economy/IncomeData.h"
#include "game/player/PlayerTestWorld.h"

namespace {

using playertest::LevelTemplate;
using playertest::Piece;
using playertest::RoadNode;
using playertest::Straight;
using playertest::World;

// A pre-ending road the player can run through.
nlohmann::json BlocklessPreEndingRoad() {
    nlohmann::json road = Straight(20.f, "PreEndingSplineRoad");
    // With no breakables in a row nothing can stop the player, so the staged run gets past this
    // stage to the mini-game.
    road["rowBreakableCount"] = 0;
    return road;
}

// Runner road, pre-ending road, a mini-game road, runner road again, then an ending area.
nlohmann::json StagedLevel() {
    return LevelTemplate({
        Piece("Straight20", "Start"),
        RoadNode("PreEnding", BlocklessPreEndingRoad()),
        RoadNode("MiniGameRoad", Straight(6.f), {{{"type", "TestMiniGame"}, {"road", "Roads/MiniGameRoad"}}}),
        Piece("Straight10", "Last"),
        {{"name", "Ending"}, {"components", {{{"type", "TestEndingArea"}, {"animationDuration", 0.5}}}}},
    });
}

// One bare road without blocks or an ending area, so reaching its end finishes the run at once.
// The length decides how long a test has before that happens.
nlohmann::json PlainLevel(float length = 20.f) {
    return LevelTemplate({RoadNode("Road", Straight(length))});
}

// Records results and stages in the order they are raised. The handlers keep this object's
// address, so it must not be copied or moved, and it is declared after the world so that it goes
// first.
struct Reports {
    std::vector<bool> finished;
    std::vector<GameplayStage> stages;
    // Held here so that the subscriptions last exactly as long as the vectors they write to.
    std::vector<engine::Subscription> subscriptions_;
    explicit Reports(GameplayController& gameplay) {
        subscriptions_.push_back(
            gameplay.OnGameplayFinished.Subscribe([this](bool success) { finished.push_back(success); }));
        subscriptions_.push_back(gameplay.OnGameplayStageChanged.Subscribe(
            [this](GameplayStage stage) { stages.push_back(stage); }));
    }
};

TEST(GameplayController, PreparedLevelWaitsWithAnInactivePlayerAndTheCameraOnIt) {
    World world({{"levels/Staged", StagedLevel()}});
    int created = 0;
    // The callback sits between two steps of the preparation: the level is already there, the
    // player is not. Both facts can only be checked from inside it.
    world.gameplay->PrepareGameplay(0, [&] {
        ++created;
        EXPECT_NE(world.Level(), nullptr) << "called once the level exists";
        EXPECT_EQ(world.Player(), nullptr) << "called before the player is made";
    });
    EXPECT_EQ(created, 1);
    ASSERT_NE(world.Player(), nullptr);
    EXPECT_EQ(&world.Player()->transform().Parent()->gameObject(), world.root)
        << "the player is the controller's child";
    // The player exists but stays inactive until the run is started, so a prepared level can wait
    // behind the menu.
    EXPECT_FALSE(world.Player()->IsActive());
    EXPECT_FALSE(world.gameplay->IsActive());
    EXPECT_EQ(world.gameplay->CurrentStage(), GameplayStage::None);
    EXPECT_EQ(world.camera->TargetTransform.Get(), &world.Player()->transform());
    EXPECT_EQ(world.camera->PivotTransform.Get(), world.Follower()->RoadPivotTransform());
    EXPECT_FLOAT_EQ(world.Follower()->ActiveRoadDistance(), world.configs.MainPlayerStartDistance);
}

TEST(GameplayController, RunFollowsTheRoadStagesAndReportsSuccessAfterTheEnding) {
    // The level visits each kind of stage once and then returns to plain road, so one run shows
    // every change.
    World world({{"levels/Staged", StagedLevel()}});
    world.Prepare();
    Reports reports(*world.gameplay);
    world.gameplay->StartGameplay();
    EXPECT_TRUE(world.gameplay->IsActive());
    EXPECT_TRUE(world.Player()->IsActive());

    bool sawCentredMiniGame = false;
    int levelFinishedFrame = -1;
    int frame = 0;
    const auto onLevelFinished =
        world.Player()->OnLevelFinished.Subscribe([&] { levelFinishedFrame = frame; });
    ASSERT_TRUE(world.StepUntil([&] {
        // Counts frames in the predicate, so the end of the level and the report are measured on
        // the same clock.
        ++frame;
        // One frame without lateral speed during the mini-game is enough, since the player may
        // need some frames to reach the centre.
        if (world.gameplay->CurrentStage() == GameplayStage::MiniGame)
            sawCentredMiniGame |= world.Follower()->lateralSpeed == 0.f;
        return !reports.finished.empty();
    })) << "the run never ended";

    // Runner appears twice because leaving the mini-game returns to it. The ending area adds no
    // stage of its own.
    EXPECT_EQ(reports.stages, (std::vector<GameplayStage>{GameplayStage::Runner, GameplayStage::PreEnding,
                                                          GameplayStage::MiniGame, GameplayStage::Runner}));
    EXPECT_TRUE(sawCentredMiniGame);
    EXPECT_EQ(reports.finished, std::vector<bool>{true});
    ASSERT_GE(levelFinishedFrame, 0);
    // 0.5 s is 30 frames; one frame is allowed for the order in which the handler and the counter
    // run.
    EXPECT_GE(frame - levelFinishedFrame, 29) << "the report waits for the ending animation (0.5 s)";
    EXPECT_FALSE(world.gameplay->IsActive());
    EXPECT_FALSE(world.Player()->IsActive());

    // Two more seconds, four times the animation, in which a second report would show up.
    world.Step(120);
    EXPECT_EQ(reports.finished.size(), 1u) << "reported once";
}

TEST(GameplayController, EndWithoutEndingAreaClearsTheRecordAndCountsBeforeTheReport) {
    World world({{"levels/Plain", PlainLevel()}});
    // Without a stored record the later check that it was cleared would pass for nothing.
    world.highScoreTracker->TryUpdateHighScore(3);
    world.Prepare();
    int reported = 0;
    // The order can only be seen from inside the handler: by the time it runs the record must be
    // gone and the level counted, so that listeners read finished values.
    const auto onGameplayFinished = world.gameplay->OnGameplayFinished.Subscribe([&](bool success) {
        ++reported;
        EXPECT_TRUE(success);
        EXPECT_FALSE(world.highScoreTracker->HasRecordedAnyHighScore()) << "cleared before the report";
        EXPECT_EQ(world.gameplay->FullyFinishedLevelCount(), 1) << "counted before the report";
    });
    world.gameplay->StartGameplay();
    ASSERT_TRUE(world.StepUntil([&] { return reported > 0; }));
    EXPECT_EQ(world.highScoreTracker->PreEndingHighscoreDepthIndex(), -1);
}

// Runs the prepared level into a pre-ending block placed ahead of the player.
void RunIntoBlock(World& world) {
    world.AddTriggerBlock("PreEndingBreakable", 15.f);
    world.gameplay->StartGameplay();
    // The limit of 600 frames is 10 s. A failed assertion here leaves only this helper, not the
    // test that called it.
    ASSERT_TRUE(world.StepUntil([&] { return world.Player()->IsDead(); }, 600))
        << "the block did not stop the player";
}

TEST(GameplayController, StoppedRunReportsFailureAfterOneSecondOfRealTimeWhilePaused) {
    World world({{"levels/Plain", PlainLevel(60.f)}});
    world.Prepare();
    Reports reports(*world.gameplay);
    RunIntoBlock(world);
    // Stops game time, so only a delay measured in real time can still run out.
    engine::Time::SetTimeScale(0.f);

    world.Step(54);  // 0.9 s of real time
    EXPECT_TRUE(reports.finished.empty());
    EXPECT_TRUE(world.gameplay->IsActive()) << "the run counts as active until it is reported";
    // 54 and 9 frames make 63, or 1.05 s, just past the one-second delay.
    world.Step(9);
    EXPECT_EQ(reports.finished, std::vector<bool>{false});
    EXPECT_FALSE(world.gameplay->IsActive());
    EXPECT_EQ(world.gameplay->FullyFinishedLevelCount(), 0) << "a stopped run is not a finished level";
    // The time scale is global, so it is put back for the tests that follow.
    engine::Time::SetTimeScale(1.f);
}

// The report of a stopped run belongs to its level: gone with the level, never for the next one.
TEST(GameplayController, RetryOrUnloadWithinTheSecondDropsTheStoppedRunsReport) {
    for (const bool retry : {true, false}) {
        SCOPED_TRACE(retry ? "retry" : "unload");
        World world({{"levels/Plain", PlainLevel(60.f)}});
        world.Prepare();
        Reports reports(*world.gameplay);
        RunIntoBlock(world);
        // Half a second, which leaves the report still pending when the level is unloaded.
        world.Step(30);

        world.gameplay->UnloadGameplay();
        if (retry) world.Prepare();
        EXPECT_FALSE(world.gameplay->IsActive());
        // Two seconds, well past the half second that was left, so a report that survived the
        // unload would have arrived.
        world.Step(120);
        EXPECT_TRUE(reports.finished.empty());
        EXPECT_FALSE(world.gameplay->IsActive());
        // After a plain unload there is no player, so the remaining checks apply to the retry
        // only.
        if (!retry) continue;

        ASSERT_NE(world.Player(), nullptr);
        EXPECT_FALSE(world.Player()->IsDead());
        world.gameplay->StartGameplay();
        world.Step(30);
        EXPECT_TRUE(world.Player()->IsActive()) << "the rebuilt level plays";
    }
}

TEST(GameplayController, UnloadRemovesLevelAndPlayerAndResetsTheStage) {
    World world({{"levels/Plain", PlainLevel()}});
    world.Prepare();
    world.gameplay->StartGameplay();
    // Subscribed after the start, so the change to Runner is not recorded and only the one made by
    // unloading remains.
    Reports reports(*world.gameplay);
    world.gameplay->UnloadGameplay();
    EXPECT_EQ(world.gameplay->CurrentStage(), GameplayStage::None);
    EXPECT_EQ(reports.stages, std::vector<GameplayStage>{GameplayStage::None});
    // Level and player leave at the end of the frame, so one step has to pass before they can be
    // looked for.
    world.Step();
    EXPECT_EQ(world.Player(), nullptr);
    EXPECT_EQ(world.Level(), nullptr);
    EXPECT_EQ(world.root->transform().ChildCount(), 0u);
}

// Follows the counter across one run: 10 before the start is ignored, 25 earned less 5 spent gives
// 20, 100 after the end is ignored, and the next preparation returns it to 0.
TEST(GameplayController, MoneyCountsOnlyWhileTheRunIsActive) {
    World world({{"levels/Plain", PlainLevel(10.f)}});
    auto earn = [&](float amount) { world.wallet->AddCurrency(IncomeData("test", amount, false)); };
    world.Prepare();
    earn(10.f);  // upgrade panel money before the run
    EXPECT_FLOAT_EQ(world.gameplay->EarnedSoftCurrencyInLevel(), 0.f);

    world.gameplay->StartGameplay();
    earn(25.f);
    ASSERT_TRUE(world.wallet->TryPurchase(5, "test"));
    EXPECT_FLOAT_EQ(world.gameplay->EarnedSoftCurrencyInLevel(), 20.f) << "every change of the run counts";

    // The short road ends the run by itself; from then on wallet changes must no longer reach the
    // counter.
    ASSERT_TRUE(world.StepUntil([&] { return !world.gameplay->IsActive(); }));
    earn(100.f);
    EXPECT_FLOAT_EQ(world.gameplay->EarnedSoftCurrencyInLevel(), 20.f)
        << "finish-screen money does not count";

    world.gameplay->UnloadGameplay();
    world.Prepare();
    EXPECT_FLOAT_EQ(world.gameplay->EarnedSoftCurrencyInLevel(), 0.f);
}

// A start road, then the shipped pre-ending road with its blocks.
nlohmann::json BlockedLevel() {
    return LevelTemplate({Piece("Straight10", "Start"), Piece("PreEndingRoad", "PreEnding")});
}

// Stopped at the first row: row 0 is the depth, and it replaces only a shallower record.
TEST(GameplayController, StopAtABlockRecordsTheDepthOnlyWhenDeeper) {
    // In the first pair nothing is stored, so depth 0 becomes the record. In the second the stored
    // 3 is deeper than 0 and has to stay.
    for (const auto& [stored, expected] : std::vector<std::pair<int, int>>{{-1, 0}, {3, 3}}) {
        World world({{"levels/Blocked", BlockedLevel()}});
        // -1 means no record, so in that case nothing is written and the tracker keeps its empty
        // state.
        if (stored >= 0) world.highScoreTracker->TryUpdateHighScore(stored);
        world.Prepare();
        Reports reports(*world.gameplay);
        world.gameplay->StartGameplay();
        ASSERT_TRUE(world.StepUntil([&] { return !reports.finished.empty(); }, 1200))
            << "the run never ended";
        EXPECT_EQ(reports.finished, std::vector<bool>{false});
        EXPECT_EQ(world.gameplay->PreEndingDepthInLevel(), 0);
        EXPECT_EQ(world.highScoreTracker->PreEndingHighscoreDepthIndex(), expected)
            << "record was " << stored;
    }
}

TEST(GameplayController, IncomeUpgradeSetsTheWalletsMultiplier) {
    World world({{"levels/Plain", PlainLevel()}});
    EXPECT_FLOAT_EQ(world.wallet->IncomeMultiplier(), 1.f) << "the item's first effect";
    auto* income = world.upgrades->GetUpgradeItem<IncomeUpgradeItem>();
    // Replaces the item's own effects with known ones. One upgrade moves from the first entry to
    // the second, so the multiplier becomes 1.25.
    income->Effects = {1.f, 1.25f};
    income->ApplyUpgradeOneLevel();
    EXPECT_FLOAT_EQ(world.wallet->IncomeMultiplier(), 1.25f);
}

// A year upgrade grants the effect of the level it reached, rounded half to even.
TEST(GameplayController, YearUpgradeGrantsItsRoundedEffectAsYearPoints) {
    World world({{"levels/Plain", PlainLevel()}});
    // High enough that the points granted here cannot cause an evolution, which would set the
    // count back to 0.
    world.configs.YearValuesToEvolve = {100.f};
    auto* year = world.upgrades->GetUpgradeItem<YearUpgradeItem>();
    // The halves tell the rounding modes apart: 2.5 gives 2 and 3.5 gives 4, so the total is 6.
    // Rounding halves up would make it 7, and truncating 5.
    year->Effects = {0.f, 2.5f, 3.5f};
    year->ApplyUpgradeOneLevel();
    EXPECT_EQ(world.gameplay->CollectedYears(), 2);
    year->ApplyUpgradeOneLevel();
    EXPECT_EQ(world.gameplay->CollectedYears(), 6);
    world.upgrades->GetUpgradeItem<PowerUpgradeItem>()->ApplyUpgradeOneLevel();
    EXPECT_EQ(world.gameplay->CollectedYears(), 6) << "other items grant nothing here";
}

// Year progress with thresholds {50, 100}: one step is (in level?, points).
struct YearStep {
    bool inLevel;
    int value;
};
struct YearCase {
    const char* name;
    int storedYears;
    std::vector<YearStep> steps;
    // Threshold and points carried by the last update event of the case.
    float target, current;
    bool fromDice;
    // Stored progress and progress in the level are kept apart, so each case states both and shows
    // that one does not leak into the other.
    int expectStoredYears, expectStoredIndex, expectInLevelIndex, expectInLevelYears;
};

class GameplayYearTest : public ::testing::TestWithParam<YearCase> {};

TEST_P(GameplayYearTest, ProgressAndEvolutions) {
    const YearCase& c = GetParam();
    World world({{"levels/Plain", PlainLevel()}});
    world.configs.YearValuesToEvolve = {50.f, 100.f};
    // Stored points are set before the level is prepared, so they count as progress brought into
    // the run.
    world.gameplay->SetCollectedYears(c.storedYears);
    world.Prepare();
    float target = -1.f, current = -1.f;
    bool fromDice = false;
    const auto onYearUpdated =
        world.gameplay->OnYearUpdated.Subscribe([&](float t, float cur, GunDataCollection*, bool dice) {
            // Overwritten by each event, so only the last one is compared after all steps have
            // run.
            target = t;
            current = cur;
            fromDice = dice;
        });
    for (const YearStep& step : c.steps) {
        if (step.inLevel)
            world.gameplay->IncreaseCollectedYearsInLevel(step.value);
        else
            world.gameplay->IncreaseCollectedYears(step.value, false);
    }
    EXPECT_FLOAT_EQ(target, c.target);
    EXPECT_FLOAT_EQ(current, c.current);
    EXPECT_EQ(fromDice, c.fromDice);
    EXPECT_EQ(world.gameplay->CollectedYears(), c.expectStoredYears);
    EXPECT_EQ(world.gameplay->YearUpgradeIndex(), c.expectStoredIndex);
    EXPECT_EQ(world.gameplay->YearUpgradeIndexInLevel(), c.expectInLevelIndex);
    EXPECT_EQ(world.gameplay->CollectedYearsInLevel(), c.expectInLevelYears);
}

// With thresholds 50 and 100, a stored 60 reaches 50: the index becomes 1, the points 0, and the
// surplus 10 is lost. 500 also gives one evolution, because a call checks one threshold. In the
// level, 30 stored plus 20 is exactly 50 and evolves, while the stored 30 and index 0 stay. A
// further 50 in the level evolves again, and the announced target is then 150, beyond the end of
// the list.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameplayYearTest,
    ::testing::Values(
        YearCase{"StoredBelowThreshold", 0, {{false, 30}}, 50.f, 30.f, false, 30, 0, 0, 0},
        YearCase{"StoredOverflowIsDropped", 0, {{false, 60}}, 100.f, 0.f, false, 0, 1, 0, 0},
        YearCase{"OneEvolutionPerCall", 0, {{false, 500}}, 100.f, 0.f, false, 0, 1, 0, 0},
        YearCase{"InLevelCountsStoredBeforeFirstEvolution", 30, {{true, 10}}, 50.f, 40.f, true, 30, 0, 0, 10},
        YearCase{"InLevelEvolvesForTheLevelOnly", 30, {{true, 20}}, 100.f, 0.f, true, 30, 0, 1, 0},
        // After the first in-level evolution only in-level points count, against the stored index's
        // threshold.
        YearCase{"InLevelAfterEvolutionComparesStoredThreshold",
                 30,
                 {{true, 20}, {true, 40}},
                 100.f,
                 40.f,
                 true,
                 30,
                 0,
                 1,
                 40},
        YearCase{"InLevelSecondEvolution", 30, {{true, 20}, {true, 50}}, 150.f, 0.f, true, 30, 0, 2, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameplayController, NextPreparationDropsInLevelYearsAndTellsTheStoredProgress) {
    World world({{"levels/Plain", PlainLevel()}});
    world.configs.YearValuesToEvolve = {50.f, 100.f};
    world.gameplay->SetCollectedYears(30);
    world.Prepare();
    // 30 stored plus 20 reaches 50, so there is an evolution in the level for the next preparation
    // to drop.
    world.gameplay->IncreaseCollectedYearsInLevel(20);
    ASSERT_EQ(world.gameplay->YearUpgradeIndexInLevel(), 1);

    std::vector<std::pair<float, float>> told;
    // Folds the flag into the sign of the target: an event marked as in-level progress would read
    // -50 and fail against the expected 50.
    const auto onYearUpdated = world.gameplay->OnYearUpdated.Subscribe(
        [&](float t, float cur, GunDataCollection*, bool dice) { told.emplace_back(dice ? -t : t, cur); });
    world.gameplay->UnloadGameplay();
    world.Prepare();
    EXPECT_EQ(world.gameplay->YearUpgradeIndexInLevel(), 0);
    EXPECT_EQ(world.gameplay->CollectedYearsInLevel(), 0);
    // Must hold before back() is called, which is undefined on an empty vector.
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), (std::pair<float, float>{50.f, 30.f})) << "back to the stored progress";
}

TEST(GameplayController, EmptyYearThresholdsNeverEvolve) {
    World world({{"levels/Plain", PlainLevel()}});
    world.configs.YearValuesToEvolve.clear();
    world.Prepare();
    // Adding 0 still runs the threshold check, here with an empty list. It must log an error and
    // leave both indices at 0.
    world.gameplay->IncreaseCollectedYears(0, false);
    world.gameplay->IncreaseCollectedYearsInLevel(0);
    EXPECT_EQ(world.gameplay->YearUpgradeIndex(), 0);
    EXPECT_EQ(world.gameplay->YearUpgradeIndexInLevel(), 0);
    EXPECT_GT(world.log.Count(engine::LogLevel::Error, "year thresholds"), 0u);
}

TEST(GameplayController, StoredValuesGoThroughThePreferences) {
    World world({{"levels/Plain", PlainLevel()}});
    world.gameplay->IncreaseMathGateLimitIndex();
    world.gameplay->IncreaseMathGateLimitIndex();
    EXPECT_EQ(engine::Prefs::GetInt(PlayerPrefKeys::MathGateLimitIndex), 2)
        << "no level and no gate manager needed";

    EXPECT_FALSE(world.gameplay->MinigameTutorial());
    world.gameplay->SetMinigameTutorialPassed();
    EXPECT_EQ(engine::Prefs::GetInt(PlayerPrefKeys::MinigameTutorial), 1);

    // The message is written at Debug level, so the minimum is lowered for this one call and
    // raised to Info again right after.
    engine::Log::SetMinimumLevel(engine::LogLevel::Debug);
    world.gameplay->SetYearUpgradeIndex(4);
    engine::Log::SetMinimumLevel(engine::LogLevel::Info);
    EXPECT_EQ(engine::Prefs::GetInt(PlayerPrefKeys::YearUpgradeIndex), 4);
    EXPECT_EQ(world.log.Count(engine::LogLevel::Debug, "4 YearUpgradeIndex"), 1u);
}

// A save holding the largest int in a counter: moving on keeps it there instead of wrapping to a
// negative number (which would read as no progress at all).
TEST(GameplayController, StoredCountersSaturateInsteadOfOverflowing) {
    constexpr int intMax = std::numeric_limits<int>::max();
    World world({{"levels/Plain", PlainLevel(10.f)}});
    for (const std::string_view key : {PlayerPrefKeys::FullyCompletedLevelCount,
                                       PlayerPrefKeys::MathGateLimitIndex, PlayerPrefKeys::YearUpgradeIndex})
        engine::Prefs::SetInt(key, intMax);
    world.configs.YearValuesToEvolve = {50.f};  // the same threshold at every evolution
    world.Prepare();
    // One below the limit, so adding 5 would overflow a plain int sum.
    engine::Prefs::SetInt(PlayerPrefKeys::CollectedYears, intMax - 1);

    world.gameplay->IncreaseMathGateLimitIndex();
    EXPECT_EQ(world.gameplay->MathGateLimitIndex(), intMax);
    // The stored points and the 5 are summed to the largest int, which reaches 50 and evolves. A
    // wrapped, negative sum would stay below it.
    world.gameplay->IncreaseCollectedYearsInLevel(5);
    EXPECT_EQ(world.gameplay->YearUpgradeIndexInLevel(), 1) << "the points in the level saturate too";
    // Both stored values are at their limit here: the points reach the threshold and return to 0,
    // while the evolution count has no room left and stays.
    world.gameplay->IncreaseCollectedYears(5, false);
    EXPECT_EQ(world.gameplay->YearUpgradeIndex(), intMax) << "the evolution count saturates";
    EXPECT_EQ(world.gameplay->CollectedYears(), 0) << "the saturated points reached the threshold";

    bool finished = false;
    const auto onGameplayFinished =
        world.gameplay->OnGameplayFinished.Subscribe([&](bool) { finished = true; });
    world.gameplay->StartGameplay();
    // Plays the short level to its end, because the count of finished levels goes up only through
    // a completed run.
    ASSERT_TRUE(world.StepUntil([&] { return finished; }));
    EXPECT_EQ(world.gameplay->FullyFinishedLevelCount(), intMax);
}

}  // namespace
