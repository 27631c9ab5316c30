#pragma once
// The balance report over several seeds' tables: per level, the mean, lowest and highest of every
// number (levels.csv), and gnuplot charts of money, upgrade levels, year and depth over the
// levels, each with its spread over the seeds as a band (SVG and PNG).
#include <string>
#include <vector>

#include "game/app/BalanceCsv.h"

class BalanceReport {
public:
    static constexpr const char* LevelsFile = "levels.csv";
    static constexpr const char* ChartScriptFile = "charts.gp";

    // Header "level,seeds,<column>_mean,<column>_min,<column>_max,..." for every numeric column of
    // the first table, then one row per level that any seed reached; a seed that stopped early
    // counts only for the levels it played.
    static std::string LevelsCsv(const std::vector<BalanceCsv::Table>& seeds);
    // Draws the charts from levels.csv; every file name in it is relative to the report folder.
    // `caption` goes under each chart's title.
    static std::string ChartScript(const std::vector<BalanceCsv::Table>& seeds, const std::string& caption);
    // Writes both files into `folder` and runs gnuplot there. False (logged) when a file cannot be
    // written or gnuplot is missing or fails: the CSV files are there even then.
    static bool Write(const std::string& folder, const std::vector<BalanceCsv::Table>& seeds,
                      const std::string& caption);

private:
    static bool RenderCharts(const std::string& folder);
};
