/*
 * Checks how command-line arguments become AppOptions: values that must be read, combinations that
 * must be refused with a message, and defaults that one option implies for others. Each test calls
 * AppOptions::Parse directly with a list of strings, without a program name in front.
 */
#include <gtest/gtest.h>

#include "engine/app/AppOptions.h"

using engine::AppOptions;

TEST(AppOptionsTest, ParsesEveryOption) {
    AppOptions o;
    std::string error;
    ASSERT_TRUE(
        AppOptions::Parse({"--headless", "--frames", "100", "--seed", "42", "--data-dir", "/tmp/x",
                           "--remote-config", "r.json", "--autoplay", "--levels", "3", "--size", "720x1280"},
                          o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.autoplay);
    EXPECT_EQ(o.frames, 100);
    // The seed is optional; value_or(0) makes a missing one fail the comparison instead of
    // throwing.
    EXPECT_EQ(o.seed.value_or(0), 42u);
    EXPECT_EQ(o.dataDir, "/tmp/x");
    EXPECT_EQ(o.remoteConfig, "r.json");
    EXPECT_EQ(o.levels, 3);
    EXPECT_EQ(o.width, 720);
    EXPECT_EQ(o.height, 1280);
}

TEST(AppOptionsTest, RejectsBadArgumentsWithAReason) {
    // Covers missing values, numbers that are malformed or out of range, an unknown option, and
    // options that clash or lack a partner. A replay refuses a seed, data folder, autoplay or
    // recording beside it, and simulate and report are refused when either stands alone.
    const std::vector<std::vector<std::string>> cases = {
        {"--frames"},
        {"--frames", "-3"},
        {"--frames", "ten"},
        {"--levels", "0"},
        {"--bogus"},
        {"--size", "100"},
        {"--headless", "--screenshot", "a.png"},
        {"--seed", "1e3"},
        {"--replay", "r.rec", "--seed", "3"},
        {"--replay", "r.rec", "--data-dir", "/tmp/x"},
        {"--replay", "r.rec", "--autoplay"},
        {"--replay", "r.rec", "--record", "s.rec"},
        {"--simulate", "5"},
        {"--report", "out"},
        {"--simulate", "5", "--report", "out", "--levels", "2"},
        {"--simulate", "0", "--report", "out"},
        {"--seeds", "0"},
        {"--bot-skill", "1.5"},
        {"--bot-skill", "nan"}};
    for (const auto& args : cases) {
        // Fresh for each case, so an error text left by one cannot satisfy the check of the next.
        AppOptions o;
        std::string error;
        EXPECT_FALSE(AppOptions::Parse(args, o, error)) << args.front();
        EXPECT_FALSE(error.empty()) << args.front();
    }
}

TEST(AppOptionsTest, RecordReplayAndSimulateOptions) {
    AppOptions o;
    std::string error;
    ASSERT_TRUE(AppOptions::Parse({"--replay", "r.rec"}, o, error)) << error;
    EXPECT_EQ(o.replay, "r.rec");
    EXPECT_TRUE(o.headless) << "a replay never opens a window";

    ASSERT_TRUE(AppOptions::Parse({"--autoplay", "--record", "r.rec", "--bot-skill", "0.25"}, o, error))
        << error;
    EXPECT_EQ(o.record, "r.rec");
    EXPECT_FLOAT_EQ(o.botSkill, 0.25f);

    ASSERT_TRUE(
        AppOptions::Parse({"--simulate", "12", "--report", "out", "--seeds", "3", "--seed", "5"}, o, error))
        << error;
    EXPECT_EQ(o.simulate, 12);
    EXPECT_EQ(o.report, "out");
    EXPECT_EQ(o.seeds, 3);
    // The same object held 0.25 after the previous parse; getting 1 here shows that the earlier
    // skill does not carry over.
    EXPECT_FLOAT_EQ(o.botSkill, 1.f);
}

TEST(AppOptionsTest, ScreenshotDefaultsToThirtyFrames) {
    AppOptions o;
    std::string error;
    ASSERT_TRUE(AppOptions::Parse({"--screenshot", "a.png"}, o, error));
    // No --frames is given, so the 30 comes from asking for a screenshot.
    EXPECT_EQ(o.frames, 30);
}
