// The balance simulator's bot runs and the report made from them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "game/app/BalanceCsv.h"
#include "game/app/BalanceReport.h"
#include "game/app/BalanceSimulator.h"
#include "support/LogLines.h"
#include "support/TempDir.h"

namespace {

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. A missing column
// fails the test and gives 0, so the row is not read with a negative index.
double Cell(const BalanceCsv::Table& table, size_t row, const std::string& column) {
    const int index = table.Column(column);
    EXPECT_GE(index, 0) << column;
    return index < 0 ? 0.0 : std::stod(table.rows[row][static_cast<size_t>(index)]);
}

struct LevelMoney {
    double earned = 0.0;  // in the run, the finish bonus left out
    double total = 0.0;   // every transaction of the level
};

TEST(BalanceSimulatorTest, OneRowPerLevelMatchingTheWalletsTransactions) {
    const support::LogLines log;
    const support::TempDir folder("runner-balance-seed");
    engine::AppOptions options;
    options.simulate = 3;
    // Plays three levels with seed 7 and writes the table and the analytics events into the
    // folder, two records of the same run that are compared below.
    ASSERT_EQ(BalanceSimulator::PlaySeed(options, 7, folder.String()), 0)
        << log.Text(engine::LogLevel::Error);

    BalanceCsv::Table table;
    std::string error;
    ASSERT_TRUE(BalanceCsv::Read((folder / BalanceSimulator::SeedCsvFile).string(), table, error)) << error;
    ASSERT_EQ(table.rows.size(), 3u);

    std::map<int, LevelMoney> money;
    double startingMoney = -1.0;
    std::ifstream analytics(folder / "analytics.jsonl");
    for (std::string line; std::getline(analytics, line);) {
        const nlohmann::json event = nlohmann::json::parse(line);
        if (event["event"] != "transaction") continue;
        const double amount = event["amount"].get<double>();
        // The money before the first transaction is its final amount less its own amount: a final
        // 70 after a gain of 20 means a start of 50. The -1 marks that none was seen yet.
        if (startingMoney < 0.0) startingMoney = event["finalAmount"].get<double>() - amount;
        LevelMoney& level = money[event["level"].get<int>()];
        level.total += amount;
        // Spending is negative, so it lowers the total but not the earnings, and the finish bonus
        // counts only in the total.
        if (amount > 0.0 && event["source"] != "level_complete_bonus_multiplier") level.earned += amount;
    }
    ASSERT_GE(startingMoney, 0.0) << "the bot's runs move money";

    // Carried from row to row. From a start of 50, a level with +30, -20 and a bonus of +10 has
    // earned 30, and its balance is 70.
    double balance = startingMoney;
    for (size_t row = 0; row < table.rows.size(); ++row) {
        SCOPED_TRACE("level " + std::to_string(row + 1));
        EXPECT_EQ(Cell(table, row, "level"), static_cast<double>(row + 1));
        // Upgrades bought in the menu before a level count as that level's.
        balance += money[static_cast<int>(row) + 1].total;
        EXPECT_NEAR(Cell(table, row, "money"), money[static_cast<int>(row) + 1].earned, 0.01);
        EXPECT_NEAR(Cell(table, row, "balance"), balance, 0.01);
        EXPECT_GE(Cell(table, row, "year"), 1.0);
    }
}

TEST(BalanceSimulatorTest, SeedsRunSideBySideIntoOneReportWithCharts) {
    const support::LogLines log;
    const support::TempDir report("runner-balance-report");
    engine::AppOptions options;
    options.simulate = 2;
    options.seeds = 2;
    // With two seeds, the first being 3, the runs use seeds 3 and 4, each with a folder of its
    // own.
    options.seed = 3;
    options.botSkill = 0.5f;
    options.report = report.String();
    EXPECT_EQ(BalanceSimulator(options).Run(), 0) << log.Text(engine::LogLevel::Error);

    for (const char* seedFolder : {"seed-3", "seed-4"})
        EXPECT_TRUE(std::filesystem::exists(report / seedFolder / BalanceSimulator::SeedCsvFile))
            << seedFolder;
    BalanceCsv::Table levels;
    std::string error;
    ASSERT_TRUE(BalanceCsv::Read((report / BalanceReport::LevelsFile).string(), levels, error)) << error;
    // One row per level, not per seed; the seeds column says how many runs went into it.
    ASSERT_EQ(levels.rows.size(), 2u);
    EXPECT_EQ(Cell(levels, 0, "seeds"), 2.0);
    // Row 1 is the second level. The runs may differ, so only the order of least, mean and
    // greatest is checked.
    EXPECT_LE(Cell(levels, 1, "balance_min"), Cell(levels, 1, "balance_mean"));
    EXPECT_LE(Cell(levels, 1, "balance_mean"), Cell(levels, 1, "balance_max"));
    for (const char* chart : {"money", "upgrades", "year-depth"})
        for (const char* extension : {".svg", ".png"}) {
            const std::filesystem::path file = report / (std::string(chart) + extension);
            // The size is asked for only once the file is known to exist, as file_size throws for
            // a missing one.
            EXPECT_TRUE(std::filesystem::exists(file) && std::filesystem::file_size(file) > 0) << file;
        }
}

}  // namespace
