#pragma once
// One seed's balance table: a CSV row per finished level, written as the bot plays and read back
// for the report. Columns: level (readable), result, money earned in the run, balance after the
// level's screens, each upgrade's level when the level started (by its class name), their sum,
// gun year, pre-ending depth, run time in game seconds, ads shown.
#include <string>
#include <vector>

#include "game/app/GameMain.h"

class BalanceCsv {
public:
    struct Table {
        std::vector<std::string> columns;
        std::vector<std::vector<std::string>> rows;  // cells as written, one vector per level
        // The column's index, or -1.
        int Column(const std::string& name) const;
    };

    // The header line for levels like `record` (its upgrades name the upgrade columns).
    static std::string Header(const GameMain::LevelRecord& record);
    static std::string Row(const GameMain::LevelRecord& record);
    // False with `error` (file and line) when the file is missing or a row does not fit the header.
    static bool Read(const std::string& path, Table& out, std::string& error);
};
