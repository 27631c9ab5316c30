// Every level of the shipped list played through by the bot headless, in list order. The list is
// played in runs of a few levels each, every run from a save placed at its first level, so that the
// runs can go side by side.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "GameRun.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/core/PlayerPrefKeys.h"

namespace playtest {
namespace {

constexpr int LevelsPerRun = 4;
constexpr int Runs = 5;

std::vector<int> ShippedLevelIDs() {
    std::ifstream file(std::string(RUNNER_CONTENT_DIR) + "/levels/levels.json");
    const nlohmann::json list = nlohmann::json::parse(file, nullptr, false);
    std::vector<int> ids;
    if (list.is_discarded()) return ids;
    for (const auto& level : list["components"][0]["levelDatas"]) ids.push_back(level["ID"].get<int>());
    return ids;
}

TEST(ShippedLevelsPlayTest, TheRunsCoverTheWholeList) {
    EXPECT_GE(ShippedLevelIDs().size(), 20u);
    EXPECT_GE(LevelsPerRun * Runs, static_cast<int>(ShippedLevelIDs().size()));
}

class ShippedLevelsRun : public testing::TestWithParam<int> {};

TEST_P(ShippedLevelsRun, TheBotFinishesEachLevel) {
    const std::vector<int> ids = ShippedLevelIDs();
    const int first = GetParam() * LevelsPerRun;
    const int count = std::min(LevelsPerRun, static_cast<int>(ids.size()) - first);
    if (count <= 0) GTEST_SKIP() << "the list is shorter than this run";
    const support::TempDir dataDir("runner-play-shipped-levels");
    engine::AppOptions options = AutoplayOptions(dataDir.String(), count);
    // A minute of game time a level at most, and the popup offers answered in the menu before some.
    options.frames = 60 * 75 * count;
    GameRun run(options);
    ASSERT_TRUE(run.ok);
    // As far into the game as the first level of the run: its pre-ending rows as deep as they come.
    engine::Prefs::SetInt(PlayerPrefKeys::LinearLevelIndex, first);
    engine::Prefs::SetInt(PlayerPrefKeys::FullyCompletedLevelCount, first);
    testing::internal::CaptureStdout();
    const int code = run.app.Run();
    const std::string printed = testing::internal::GetCapturedStdout();

    EXPECT_EQ(code, 0) << printed;
    const auto& records = run.game.FinishedLevels();
    ASSERT_EQ(records.size(), static_cast<size_t>(count)) << printed;
    for (size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(GameMain::FormatLevelLine(records[i]));
        EXPECT_EQ(records[i].levelID, ids[static_cast<size_t>(first) + i]) << "played in list order";
        EXPECT_FALSE(records[i].timedOut);
        EXPECT_GT(records[i].shots, 0);
        EXPECT_GT(records[i].gates, 0);
    }
    EXPECT_EQ(Unexpected(run.problems), std::vector<std::string>{})
        << "nothing logged as a warning or an error";
}

INSTANTIATE_TEST_SUITE_P(Runs, ShippedLevelsRun, testing::Range(0, Runs));

}  // namespace
}  // namespace playtest
