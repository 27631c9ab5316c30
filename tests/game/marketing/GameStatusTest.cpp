/*
 * Feeds level events and stepped frames to the game status and checks what it derives from them:
 * the level number within the session, the game state and the stored play time. Stored values are
 * written to the preferences before Initialize, because they have to be there when the status
 * starts.
 */
#include <gtest/gtest.h>

#include <vector>

#include "MarketingTestScene.h"
#include "game/marketing/GameStatus.h"

namespace {

using marketingtest::MarketingScene;
namespace mk = TavikGames::Marketing;

TEST(GameStatus, TheFirstLevelPreparedFixesTheSessionStartAndARetryKeepsIt) {
    MarketingScene m;
    m.Initialize();
    mk::GameStatus& status = m.Status();
    status.LevelPrepared(8, "20", nullptr);
    EXPECT_EQ(status.CurrentReadableLevelIndexForSession(), 1);
    EXPECT_EQ(status.CurrentGameState(), mk::GameStatus::GameState::Menu);
    status.LevelStarted(8, "20", nullptr);
    status.LevelFinished(8, "20", false, nullptr);
    EXPECT_EQ(status.CurrentGameState(), mk::GameStatus::GameState::FinishFail);
    status.LevelUnloaded(8, "20", nullptr);
    status.LevelPrepared(8, "20", nullptr);
    EXPECT_EQ(status.CurrentReadableLevelIndexForSession(), 1) << "a retry keeps its session level";
    // Counted from the first prepared level: 8 gives 1, however often it is prepared, and 9 gives
    // 2.
    status.LevelPrepared(9, "21", nullptr);
    EXPECT_EQ(status.CurrentReadableLevelIndexForSession(), 2);
    EXPECT_EQ(status.CurrentLevelUniqueID(), "21");
}

TEST(GameStatus, PlayTimeIsSavedOnceASecondAndEachNewMinuteIsReportedOnce) {
    MarketingScene m;
    engine::Prefs::SetFloat("TotalPlayTime", 50.f);
    m.Initialize();
    std::vector<int> minutes;
    const auto onTotalPlayTimeInMinutesChanged =
        m.Status().OnTotalPlayTimeInMinutesChanged.Subscribe([&](int value) { minutes.push_back(value); });
    int saves = 0;
    const auto onTotalPlayTimeChanged = m.Status().OnTotalPlayTimeChanged.Subscribe([&](float) { ++saves; });

    m.Step(30);  // 0.5 s
    EXPECT_EQ(saves, 0);
    // 61 frames in all, just over one second, so exactly one save is due.
    m.Step(31);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(minutes, std::vector<int>{0}) << "the first save reports the current whole minutes";
    EXPECT_NEAR(engine::Prefs::GetFloat("TotalPlayTime"), 51.f, 0.05f) << "earlier launches count";

    // 601 frames make about 10 s; on top of the stored 50 s that reaches 60 s and so minute 1.
    m.Step(60 * 9);  // 60 s in all: past the first minute
    EXPECT_EQ(minutes, (std::vector<int>{0, 1}));
    EXPECT_GE(saves, 9);
}

TEST(GameStatus, ADamagedStoredPlayTimeCountsAsNone) {
    MarketingScene m;
    // A text is stored where a number is expected; reading it has to give 0 and not stop the
    // start.
    engine::Prefs::SetString("TotalPlayTime", "lots");
    m.Initialize();
    EXPECT_FLOAT_EQ(m.Status().PreviousTotalPlayTime(), 0.f);
}

}  // namespace
