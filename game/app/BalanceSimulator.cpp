/*
 * Plays several seeds at once by forking a process for each, then merges what they wrote into one
 * report. A child hands back its exit code and the CSV in its seed folder; no memory is shared
 * after the fork. The parent starts the children first and only then waits for them in seed order,
 * which lets them run side by side and keeps the tables in that order. A seed that falls short
 * makes the result incomplete, but its readable rows still count in the report.
 */
#include "game/app/BalanceSimulator.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <utility>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/prefs/DataDirectory.h"
#include "game/app/BalanceCsv.h"
#include "game/app/BalanceReport.h"
#include "game/app/GameMain.h"

namespace {

// Game seconds a level may take before the seed's run is given up: the bot's own limits end a
// stuck run long before.
constexpr int FramesPerLevelBudget = 60 * 60 * 10;

}  // namespace

BalanceSimulator::BalanceSimulator(engine::AppOptions options) : options_(std::move(options)) {}

std::string BalanceSimulator::SeedFolder(uint64_t seed) const {
    return engine::Concat(options_.report, "/seed-", seed);
}

int BalanceSimulator::PlaySeed(const engine::AppOptions& options, uint64_t seed, const std::string& folder) {
    engine::AppOptions run = options;
    run.headless = true;
    run.autoplay = true;
    run.levels = options.simulate;
    // The limit covers the whole run, not each level: 10 levels give 10 * 36,000 = 360,000 frames,
    // and a quick level leaves its unused frames to the others.
    run.frames = options.simulate * FramesPerLevelBudget;
    run.seed = seed;
    run.dataDir = folder;
    // Clears the report settings so that the copy describes one plain bot run.
    run.simulate = 0;
    run.report.clear();
    engine::Application app(run);
    if (!app.Initialize()) {
        engine::LogError(app.Error());
        return 2;
    }
    GameMain game(app);
    if (!game.Start()) return 2;
    std::ofstream csv(folder + "/" + SeedCsvFile, std::ios::binary | std::ios::trunc);
    bool headerWritten = false;
    // The handler holds csv and headerWritten by reference, so both are declared before it and
    // must outlive app.Run.
    const engine::Subscription rows =
        game.OnLevelRecorded.Subscribe([&](const GameMain::LevelRecord& record) {
            // The header waits for the first record because the upgrade names come from it. A run
            // that finishes no level leaves an empty file, which reads back as a table without
            // rows.
            if (!headerWritten) csv << BalanceCsv::Header(record) << "\n";
            headerWritten = true;
            // Flushing after each level keeps the finished rows on disk if the process dies later.
            csv << BalanceCsv::Row(record) << "\n" << std::flush;
        });
    const int code = app.Run();
    // A stream failure stays set, so this one check covers the open and the rows, and it overrides
    // the code of the run.
    if (!csv) {
        engine::LogError("Balance report: ", folder, "/", SeedCsvFile, " could not be written");
        return IncompleteExitCode;
    }
    return code;
}

int BalanceSimulator::Run() {
    if (!engine::EnsureDirectory(options_.report)) {
        engine::LogError("The report folder ", options_.report, " cannot be made; give a writable folder");
        return 2;
    }
    const uint64_t firstSeed = options_.seed.value_or(1);
    engine::LogInfo("Balance report: ", options_.seeds, " seeds from ", firstSeed, ", ", options_.simulate,
                    " levels each, bot skill ", options_.botSkill, ", into ", options_.report);
    // Text still buffered at the fork would be copied into each child and written again there.
    std::fflush(nullptr);
    std::vector<std::pair<uint64_t, pid_t>> children;
    // First seed 5 with 3 seeds plays 5, 6 and 7.
    for (uint64_t seed = firstSeed; seed < firstSeed + static_cast<uint64_t>(options_.seeds); ++seed) {
        const std::string folder = SeedFolder(seed);
        if (!engine::EnsureDirectory(folder)) return 2;
        const pid_t pid = ::fork();
        if (pid < 0) {
            engine::LogError("Balance report: cannot start the process for seed ", seed);
            // The other seeds still run; the missing child makes the count below fall short, so
            // the result is incomplete.
            continue;
        }
        if (pid == 0) {
            // The seed's level lines and log stay in its folder.
            if (!std::freopen((folder + "/levels.txt").c_str(), "w", stdout)) ::_exit(2);
            engine::Log::SetQuiet(true);
            // The child must end inside this block, or it would go on with the parent's loop and
            // fork seeds itself. _exit does not flush stdio, hence the flush before it.
            const int code = PlaySeed(options_, seed, folder);
            std::fflush(nullptr);
            ::_exit(code);
        }
        children.emplace_back(seed, pid);
    }

    bool complete = static_cast<int>(children.size()) == options_.seeds;
    std::vector<BalanceCsv::Table> tables;
    // A child that ends before its turn keeps its status until it is waited for, so the order
    // costs nothing.
    for (const auto& [seed, pid] : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A child killed by signal 9 is reported as 128 + 9 = 137, as a shell does.
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        BalanceCsv::Table table;
        std::string error;
        const bool read = BalanceCsv::Read(SeedFolder(seed) + "/" + SeedCsvFile, table, error);
        // The row count is checked as well, since a run can end with code 0 and still have fewer
        // levels than asked for.
        if (code != 0 || !read || static_cast<int>(table.rows.size()) != options_.simulate) {
            complete = false;
            engine::LogError("Balance report: seed ", seed, " ended with code ", code, " after ",
                             table.rows.size(), " of ", options_.simulate, " levels",
                             read ? "" : "; " + error, " (see ", SeedFolder(seed), "/game.log)");
        }
        if (read) tables.push_back(std::move(table));
    }
    const std::string caption =
        engine::Concat(options_.seeds, " seeds from ", firstSeed, ", bot skill ",
                       engine::ToString(options_.botSkill, 2), "; bands: lowest to highest");
    const bool charts = BalanceReport::Write(options_.report, tables, caption);
    if (charts)
        engine::LogInfo("Balance report written: ", options_.report, "/", BalanceReport::LevelsFile,
                        " and charts");
    return complete && charts ? 0 : IncompleteExitCode;
}
