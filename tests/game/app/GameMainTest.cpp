#include <gtest/gtest.h>

#include "game/app/GameMain.h"

namespace {

TEST(GameMainTest, LevelLineNamesTheOutcome) {
    GameMain::LevelRecord record;
    record.linearLevelIndex = 0;
    record.levelID = 1;
    record.success = true;
    record.money = 25.f;
    record.depth = 2;
    record.upgrades = 3;
    record.balance = 75.f;
    record.gameTime = 31.44f;
    EXPECT_EQ(GameMain::FormatLevelLine(record),
              "level index=0 id=1 result=success money=25 depth=2 upgrades=3 balance=75 time=31.4s");
    record.success = false;
    record.money = 2.5f;
    record.depth = 0;
    record.upgrades = 0;
    record.balance = 0.25f;
    record.gameTime = 0.f;
    EXPECT_EQ(GameMain::FormatLevelLine(record),
              "level index=0 id=1 result=stopped money=2.5 depth=0 upgrades=0 balance=0.25 time=0.0s");
}

}  // namespace
