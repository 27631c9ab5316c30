// The dice mini-game played headless by the bot, through the real finger path.
#include <gtest/gtest.h>

#include "GameRun.h"
#include "support/TempDir.h"

namespace playtest {
namespace {

TEST(MiniGamePlayTest, BotThrowsTheCollectedDiceAndTheLevelFinishes) {
    const support::TempDir dataDir("runner-play-minigame");
    GameRun run(AutoplayOptions(dataDir.String(), 2));
    ASSERT_TRUE(run.ok);
    testing::internal::CaptureStdout();
    const int code = run.app.Run();
    testing::internal::GetCapturedStdout();

    EXPECT_EQ(code, 0);
    ASSERT_EQ(run.game.FinishedLevels().size(), 2u);
    EXPECT_EQ(run.game.FinishedLevels()[0].minigame, 0) << "the first level has no mini-game";
    const GameMain::LevelRecord& record = run.game.FinishedLevels()[1];
    EXPECT_FALSE(record.timedOut) << "the mini-game let the run go on";
    EXPECT_EQ(record.minigame, 3) << "the second level's three dice gates each give a die to throw";
    // The field's walls keep the dice in, not the player: past the mini-game the player still meets
    // the pre-ending rows and breaks some for money.
    EXPECT_GT(record.money, 0.f) << GameMain::FormatLevelLine(record);
    EXPECT_NE(GameMain::FormatLevelLine(record).find(" minigame=3"), std::string::npos);
}

}  // namespace
}  // namespace playtest
