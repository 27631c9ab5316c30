#pragma once
// `game --simulate N --report DIR`: the bot plays N levels headless on each of several seeds, in
// processes of their own running side by side, each in DIR/seed-S (its save, log, analytics,
// level lines and levels.csv); then the report over all of them goes into DIR.
#include <cstdint>
#include <string>

#include "engine/app/AppOptions.h"

class BalanceSimulator {
public:
    static constexpr const char* SeedCsvFile = "levels.csv";
    // The process exit code when the report is written but a seed's run or the charts failed.
    static constexpr int IncompleteExitCode = 1;

    explicit BalanceSimulator(engine::AppOptions options);
    // The process exit code: 0 when every seed played its levels and the charts are drawn, 2 when
    // the report folder cannot be made.
    int Run();

    // One seed in this process: the bot plays `options.simulate` levels in `folder`, writing a row
    // of its levels.csv per level. The application's exit code (2 when it cannot start).
    static int PlaySeed(const engine::AppOptions& options, uint64_t seed, const std::string& folder);

private:
    std::string SeedFolder(uint64_t seed) const;

    engine::AppOptions options_;
};
