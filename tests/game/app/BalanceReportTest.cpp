/*
 * Checks how balance runs of several seeds are folded into one table with a row per level, how the
 * chart script addresses the columns of that table, and how the CSV reader turns down a damaged
 * file. The first two tests build their input in memory through one helper, so the column order
 * they rely on is fixed there; the last one goes through a real file.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "game/app/BalanceReport.h"

namespace {

// Each row needs six cells in this order. The upgrade's own column stands between balance and
// upgrades, and the expected output keeps it there.
BalanceCsv::Table Seed(std::vector<std::vector<std::string>> rows) {
    return {{"level", "result", "money", "balance", "PowerUpgradeItem", "upgrades"}, std::move(rows)};
}

// Spread over the seeds per level; a seed that stopped early counts only where it played.
TEST(BalanceReportTest, LevelsCarryMeanLowestAndHighestOfTheSeedsThatPlayedThem) {
    // Both seeds play level 1: money 10 and 20 gives mean 15, lowest 10, highest 20, although the
    // second seed stopped there. Only the first plays level 2, so its count is 1 and its three
    // figures coincide.
    const std::vector<BalanceCsv::Table> seeds = {
        Seed({{"1", "success", "10", "60", "1", "1"}, {"2", "stopped", "30", "90", "2", "2"}}),
        Seed({{"1", "stopped", "20", "40", "0", "0"}}),
    };
    EXPECT_EQ(BalanceReport::LevelsCsv(seeds),
              "level,seeds,money_mean,money_min,money_max,balance_mean,balance_min,balance_max,"
              "PowerUpgradeItem_mean,PowerUpgradeItem_min,PowerUpgradeItem_max,upgrades_mean,upgrades_min,"
              "upgrades_max\n"
              "1,2,15,10,20,50,40,60,0.5,0,1,0.5,0,1\n"
              "2,1,30,30,30,90,90,90,2,2,2,2,2,2\n");
}

// The script runs in the report folder: it names files only by their own names, and plots the
// columns the levels table has.
TEST(BalanceReportTest, ChartScriptReadsTheLevelsTableByItsColumns) {
    // gnuplot counts columns from 1: level is 1, seeds 2, money 3 to 5, balance 6 to 8 and the
    // upgrade 9 to 11.
    const std::string script =
        BalanceReport::ChartScript({Seed({{"1", "success", "10", "60", "1", "1"}})}, "1 seed");
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("set output") || line.starts_with("plot")) {
            EXPECT_EQ(line.find('/'), std::string::npos) << "no path: " << line;
        }
    for (const char* output : {"'money.svg'", "'money.png'", "'upgrades.svg'", "'year-depth.png'"})
        EXPECT_NE(script.find("set output " + std::string(output)), std::string::npos) << output;
    // balance: mean in column 6, its band in 7:8; the one upgrade: 9 and 10:11.
    EXPECT_NE(script.find("using 1:7:8 with filledcurves"), std::string::npos) << script;
    EXPECT_NE(script.find("using 1:6 with linespoints"), std::string::npos);
    EXPECT_NE(script.find("using 1:9 with linespoints lc 1 pt 7 ps 0.5 title 'PowerUpgradeItem'"),
              std::string::npos);
    EXPECT_NE(script.find("no data"), std::string::npos) << "the year chart has no columns to draw";
}

TEST(BalanceReportTest, CsvRowThatDoesNotFitItsHeaderIsRefused) {
    const std::string path = testing::TempDir() + "/balance-bad.csv";
    FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("level,money\n1,10\n2\n", file);
    std::fclose(file);
    BalanceCsv::Table table;
    std::string error;
    EXPECT_FALSE(BalanceCsv::Read(path, table, error));
    EXPECT_NE(error.find("line 3: 1 cells under 2 columns"), std::string::npos) << error;
    EXPECT_FALSE(BalanceCsv::Read(path + ".missing", table, error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos);
}

}  // namespace
