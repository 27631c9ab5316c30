/*
 * Checks the one-line summary of a played level by formatting a single record again and again
 * while fields change in between. Whatever the test has not set yet shows its default, so the
 * first line also pins bonus=none, no ads, no offers and no mini-game.
 */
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
    // Time is cut to one decimal, so 31.44 reads 31.4s, while other fractions print as they are,
    // such as 2.25, and whole values without a point, such as 25.
    record.gameTime = 31.44f;
    record.shots = 40;
    record.hits = 12;
    record.gates = 3;
    record.power = 1.6f;
    record.rate = 2.25f;
    record.range = 16.f;
    record.obstacles = 3;
    record.year = 2;
    record.dice = 3;
    record.tokens = 1;
    record.layered = 2;
    record.sounds = 140;
    record.notes = 4;
    EXPECT_EQ(GameMain::FormatLevelLine(record),
              "level index=0 id=1 result=success money=25 depth=2 upgrades=3 balance=75 time=31.4s shots=40 "
              "hits=12 "
              "gates=3 power=1.6 rate=2.25 range=16 obstacles=3 year=2 dice=3 bonus=none ads=0 offers=0/0 "
              "minigame=0 tokens=1 layered=2 sounds=140 notes=4");
    // The record is reused: index 0 and ID 1 carry over from above.
    record.success = false;
    record.money = 2.5f;
    record.depth = 0;
    record.upgrades = 0;
    record.balance = 0.25f;
    // Zero time keeps its decimal as 0.0s, unlike the other zeros.
    record.gameTime = 0.f;
    record.shots = record.hits = record.gates = 0;
    record.power = record.rate = record.range = 0.f;
    record.obstacles = 0;
    record.year = 1;
    record.dice = 0;
    record.tokens = record.layered = record.sounds = record.notes = 0;
    EXPECT_EQ(
        GameMain::FormatLevelLine(record),
        "level index=0 id=1 result=stopped money=2.5 depth=0 upgrades=0 balance=0.25 time=0.0s shots=0 "
        "hits=0 "
        "gates=0 power=0 rate=0 range=0 obstacles=0 year=1 dice=0 bonus=none ads=0 offers=0/0 minigame=0 "
        "tokens=0 layered=0 sounds=0 notes=0");
    record.bonus = "taken";
    record.ads = 2;
    // Claimed comes before shown, giving 1/2.
    record.offersClaimed = 1;
    record.offersShown = 2;
    EXPECT_NE(GameMain::FormatLevelLine(record).find(" dice=0 bonus=taken ads=2 offers=1/2"),
              std::string::npos);
    record.timedOut = true;
    EXPECT_NE(GameMain::FormatLevelLine(record).find(" result=timeout "), std::string::npos)
        << "a timed-out run never reads as a success or a plain stop";
    // Both flags are set now, and the timeout wins.
    record.success = true;
    EXPECT_NE(GameMain::FormatLevelLine(record).find(" result=timeout "), std::string::npos);
}

}  // namespace
