/*
 * Covers the event parameters, their text form and the log threshold they report through. The
 * parameters keep a separate list for texts, integers and doubles, each with its own limit of
 * four, and log an error when one overflows. The logger compares each line with a static level, so
 * the tests that change it set it back to Error at the end.
 */
#include <gtest/gtest.h>

#include "../core/GameTestScene.h"
#include "engine/core/Time.h"
#include "game/marketing/MarketingUtilities.h"
#include "game/marketing/Parameters.h"
#include "game/marketing/SDKLog.h"

namespace {

namespace mk = TavikGames::Marketing;
using gametest::LogLines;

TEST(Parameters, EachKindHoldsFourKeysAndRefusesAFifthEvenAsAReplacement) {
    LogLines log;
    // The second "a" finds its key and replaces the value in place, so four calls leave three
    // entries in their first order.
    mk::Parameters p = mk::Parameters::New().Set("a", "1").Set("b", "2").Set("c", "3").Set("a", "one");
    EXPECT_EQ(p.stringVals.size(), 3u);
    EXPECT_EQ(p.stringVals[0], (std::pair<std::string, std::string>{"a", "one"})) << "replaced in place";
    // "d" fills the fourth place; "e" and the repeated "a" are then both refused, which makes the
    // two errors counted below.
    p.Set("d", "4").Set("e", "5").Set("a", "again");
    EXPECT_EQ(p.stringVals.size(), 4u);
    EXPECT_EQ(p.stringVals[0].second, "one") << "a full kind refuses even a key it holds";
    EXPECT_EQ(
        log.Count(engine::LogLevel::Error, "You cannot set more than 4 string values for event parameters."),
        2u);

    // The error count stays at two: neither the four integers nor the double touch the full text
    // list.
    p.Set("i1", 1).Set("i2", 2).Set("i3", 3).Set("i4", 4).Set("d1", 0.5);
    EXPECT_EQ(p.intVals.size(), 4u) << "integers have their own four";
    EXPECT_EQ(p.doubleVals.size(), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
}

TEST(Parameters, TextFormListsTextsThenIntegersThenDoublesWithoutCustomData) {
    EXPECT_EQ(mk::MarketingUtilities::ParamsToString(nullptr), "");
    mk::Parameters only = mk::Parameters::New().CustomString("extra");
    EXPECT_EQ(mk::MarketingUtilities::ParamsToString(&only), "") << "custom data alone counts as empty";

    mk::Parameters p = mk::Parameters::New();
    // The integer is set first but is printed after the texts, as the kinds are listed one after
    // the other. Commas separate entries of one kind only, so "7" runs straight into the integer's
    // name.
    p.Set("PreEndingBlockReadableIndex", 3)
        .Set("activity_name", "Shop")
        .Set("ratio", 0.5)
        .Set("level_id", "7");
    p.CustomString("ignored");
    EXPECT_EQ(mk::MarketingUtilities::ParamsToString(&p),
              "activity_name:Shop, level_id:7PreEndingBlockReadableIndex:3ratio:0.5");
}

TEST(SDKLog, TheThresholdAdmitsLevelsAndEditorLinesAlwaysPass) {
    LogLines log;
    // The clock is static and the expected prefixes carry a 0, so it is reset before anything is
    // logged.
    engine::Time::Reset();
    mk::SDKLog::SetLogLevel(mk::LogLevel::Error, false);
    mk::SDKLog::Info("MarketingManager initialized.");
    mk::SDKLog::Warning("careful");
    mk::SDKLog::Error("broken");
    mk::SDKLog::Editor("always");
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "initialized"), 0u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "[Tavik-ERROR][0] | broken "), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "[Tavik-EDITOR][0] | always "), 1u);

    mk::SDKLog::SetLogLevel(mk::LogLevel::Debug, false);
    // The arguments are joined without separators and one blank is added at the end, giving
    // "detail 4 ".
    mk::SDKLog::Debug("detail ", 4);
    mk::SDKLog::Info("note");
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "[Tavik-DEBUG][0] | detail 4 "), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "[Tavik-INFO][0] | note "), 1u);

    // None shuts out even errors and exceptions.
    mk::SDKLog::SetLogLevel(mk::LogLevel::None, false);
    mk::SDKLog::Error("silent");
    mk::SDKLog::Exception("silent too");
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "silent"), 0u);
    mk::SDKLog::SetLogLevel(mk::LogLevel::Error, false);
}

TEST(SDKLog, ALevelOutsideTheThresholdsIsRefusedWithAWarning) {
    LogLines log;
    mk::SDKLog::SetLogLevel(mk::LogLevel::Warning, false);
    // One value below the range and two above it; each is refused and the threshold set before
    // stays in force.
    for (const int level : {-1, 9, 1000}) {
        mk::SDKLog::SetLogLevel(static_cast<mk::LogLevel>(level), false);
        EXPECT_EQ(mk::SDKLog::Level(), mk::LogLevel::Warning) << level;
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, engine::Concat("log level ", level, " is outside")),
                  1u)
            << level;
    }
    // The cast value has no name in the enumeration but lies inside the range, so it is accepted
    // as it is.
    mk::SDKLog::SetLogLevel(static_cast<mk::LogLevel>(3), false);
    EXPECT_EQ(static_cast<int>(mk::SDKLog::Level()), 3)
        << "a level between the named ones is a threshold too";
    mk::SDKLog::SetLogLevel(mk::LogLevel::Error, false);
}

}  // namespace
