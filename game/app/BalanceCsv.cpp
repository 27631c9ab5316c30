/*
 * Turns level records into CSV lines and reads such files back as tables of text cells. Header and
 * Row walk upgradeLevels between the same fixed columns, so a row fits its header only while both
 * records hold the same upgrades in the same order. Read takes the first non-empty line as the
 * header and holds later rows to its cell count.
 */
#include "game/app/BalanceCsv.h"

#include <fstream>

#include "engine/core/Format.h"

namespace {

// Every comma separates, and quotes have no special meaning: "a,,b" gives three cells with an
// empty middle one, and a trailing comma adds an empty last cell.
std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells;
    size_t start = 0;
    for (;;) {
        const size_t comma = line.find(',', start);
        cells.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return cells;
        start = comma + 1;
    }
}

}  // namespace

int BalanceCsv::Table::Column(const std::string& name) const {
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i] == name) return static_cast<int>(i);
    return -1;
}

std::string BalanceCsv::Header(const GameMain::LevelRecord& record) {
    std::string line = "level,result,money,balance";
    for (const auto& [name, level] : record.upgradeLevels) line += "," + name;
    return line + ",upgrades,year,depth,time,ads";
}

std::string BalanceCsv::Row(const GameMain::LevelRecord& record) {
    // A timeout wins over the success flag.
    const char* result = record.timedOut ? "timeout" : record.success ? "success" : "stopped";
    std::string line =
        engine::Concat(record.linearLevelIndex + 1, ",", result, ",", engine::ToString(record.money, 2), ",",
                       engine::ToString(record.balance, 2));
    for (const auto& [name, level] : record.upgradeLevels) line += engine::Concat(",", level);
    return line + engine::Concat(",", record.upgrades, ",", record.year, ",", record.depth, ",",
                                 engine::ToFixed(record.gameTime, 2), ",", record.ads);
}

bool BalanceCsv::Read(const std::string& path, Table& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = engine::Concat(path, " cannot be read");
        return false;
    }
    // Filled locally and moved out at the end, so a failed read leaves the caller's table as it
    // was.
    Table table;
    std::string line;
    // Blank lines are counted too, so an error names the line an editor shows.
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty()) continue;
        std::vector<std::string> cells = Cells(line);
        if (table.columns.empty()) {
            table.columns = std::move(cells);
            continue;
        }
        if (cells.size() != table.columns.size()) {
            error = engine::Concat(path, " line ", number, ": ", cells.size(), " cells under ",
                                   table.columns.size(), " columns");
            return false;
        }
        table.rows.push_back(std::move(cells));
    }
    out = std::move(table);
    return true;
}
