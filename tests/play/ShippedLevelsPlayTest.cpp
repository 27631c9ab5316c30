// Every level of the shipped list, played once through by the bot headless, in list order.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "GameRun.h"

namespace playtest {
namespace {

std::vector<int> ShippedLevelIDs() {
    std::ifstream file(std::string(RUNNER_CONTENT_DIR) + "/levels/levels.json");
    const nlohmann::json list = nlohmann::json::parse(file, nullptr, false);
    std::vector<int> ids;
    if (list.is_discarded()) return ids;
    for (const auto& level : list["components"][0]["levelDatas"]) ids.push_back(level["ID"].get<int>());
    return ids;
}

TEST(ShippedLevelsPlayTest, TheBotFinishesEveryListedLevel) {
    const std::vector<int> ids = ShippedLevelIDs();
    ASSERT_GE(ids.size(), 20u);
    const support::TempDir dataDir("runner-play-shipped-levels");
    engine::AppOptions options = AutoplayOptions(dataDir.String(), static_cast<int>(ids.size()));
    options.frames = 60 * 60 * static_cast<int>(ids.size());  // a minute of game time a level at most
    GameRun run(options);
    ASSERT_TRUE(run.ok);
    testing::internal::CaptureStdout();
    const int code = run.app.Run();
    const std::string printed = testing::internal::GetCapturedStdout();

    EXPECT_EQ(code, 0) << printed;
    const auto& records = run.game.FinishedLevels();
    ASSERT_EQ(records.size(), ids.size()) << printed;
    for (size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(GameMain::FormatLevelLine(records[i]));
        EXPECT_EQ(records[i].levelID, ids[i]) << "played in list order";
        EXPECT_FALSE(records[i].timedOut);
        EXPECT_GT(records[i].shots, 0);
        EXPECT_GT(records[i].gates, 0);
    }
    EXPECT_EQ(Unexpected(run.problems), std::vector<std::string>{})
        << "nothing is logged as a warning or an error";
}

}  // namespace
}  // namespace playtest
