/*
 * Tests how RepeatedLog thins out messages that come back every frame, and how Excerpt shortens
 * long values. A message is written on its 1st, 10th, 100th report and so on, with a separate
 * count per text up to a fixed number of texts. One test goes through a real Transform to show the
 * same thinning where a bad value is refused.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/RepeatedLog.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "support/LogLines.h"

namespace engine {
namespace {

using support::LogLines;

TEST(RepeatedLog, AMessageRepeatedEveryFrameIsWrittenOnceAndThenByPowersOfTen) {
    struct Case {
        int reports;
        size_t lines;
    };
    // The expected lines are one for each power of ten reached: 1500 reports write at 1, 10, 100
    // and 1000, so four.
    for (const Case c : {Case{1, 1}, Case{9, 1}, Case{10, 2}, Case{1500, 4}, Case{100000, 6}}) {
        LogLines log;
        RepeatedLog repeated;
        for (int i = 0; i < c.reports; ++i) repeated.Write(LogLevel::Error, "camera: refused a value");
        EXPECT_EQ(log.Count(LogLevel::Error, "camera: refused a value"), c.lines) << c.reports << " reports";
        if (c.reports >= 1000) {
            EXPECT_EQ(log.Count(LogLevel::Error, "(1000 times so far)"), 1u) << log.Text(LogLevel::Error);
        }
    }
}

TEST(RepeatedLog, DistinctMessagesAreCountedApartAndTheirNumberIsBounded) {
    LogLines log;
    RepeatedLog repeated;
    for (int frame = 0; frame < 10; ++frame) {
        repeated.Write(LogLevel::Warning, "object A");
        repeated.Write(LogLevel::Warning, "object B");
    }
    EXPECT_EQ(log.Count(LogLevel::Warning, "object A"), 2u);
    EXPECT_EQ(log.Count(LogLevel::Warning, "object B"), 2u);

    log.Clear();
    // The two objects above already hold 2 of the 256 places, so 254 of these 356 new texts are
    // written one by one. The other 102 share a single count that writes at 1, 10 and 100, hence
    // the 3.
    for (size_t i = 0; i < RepeatedLog::MaxMessages + 100; ++i)
        repeated.Write(LogLevel::Warning, Concat("object ", i));
    EXPECT_EQ(log.Count(LogLevel::Warning), RepeatedLog::MaxMessages - 2 + 3)
        << "past the bound, new messages share one count written by powers of ten";
    EXPECT_EQ(log.Count(LogLevel::Warning, "(100 reports of messages past the first 256"), 1u);
}

TEST(RepeatedLog, ATransformRefusingANonFinitePositionEveryFrameDoesNotFloodTheLog) {
    LogLines log;
    Scene scene;
    // A name of its own: the call site counts for the whole process.
    GameObject& camera = *scene.CreateGameObject("RepeatedLogTestCamera");
    for (int frame = 0; frame < 1500; ++frame)
        camera.transform().SetLocalPosition(Vec3(std::nanf(""), 0.f, 0.f));
    EXPECT_EQ(log.Count(LogLevel::Error, "refused non-finite position"), 4u) << log.Text(LogLevel::Error);
    EXPECT_EQ(camera.transform().LocalPosition(), Vec3(0.f));
}

TEST(Excerpt, QuotesAShortPrefixOfALongValue) {
    EXPECT_EQ(Excerpt("2_4_8"), "2_4_8");
    // Exactly 64 bytes still fit, so nothing is cut and no size is added.
    EXPECT_EQ(Excerpt(std::string(64, 'x')), std::string(64, 'x'));
    EXPECT_EQ(Excerpt(std::string(100000, 'x')), std::string(64, 'x') + "... (100000 bytes)");
    // Never through the middle of a character: "é" is two bytes.
    EXPECT_EQ(Excerpt("ab\xC3\xA9z", 3), "ab... (5 bytes)");
}

}  // namespace
}  // namespace engine
