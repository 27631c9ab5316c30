/*
 * Checks that text sent to standard error vanishes while a QuietStandardError object is alive and
 * shows up again after its scope ends.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/audio/QuietStandardError.h"

namespace {

TEST(QuietStandardErrorTest, SwallowsWhatLibrariesPrintAndGivesTheStreamBack) {
    testing::internal::CaptureStderr();
    {
        const engine::QuietStandardError quiet;
        std::fputs("ALSA lib pcm.c: cannot find card '0'\n", stderr);
    }
    std::fputs("ours\n", stderr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ours\n");
}

}  // namespace
