// The game killed at random moments and started again on the same save: every start opens the save
// without damage and never plays again a level the player had moved past. RUNNER_CRASH_KILLS sets
// how many kills (5 by default; tools/crash-test.sh runs 1,000).
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferencesStore.h"
#include "support/LogLines.h"
#include "support/TempDir.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// The game as its own process, headless and played by the bot, with its output and errors in one pipe.
class GameProcess {
public:
    GameProcess(const std::string& dataDir, int seed) {
        int fds[2];
        if (pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        const std::string seedText = engine::ToString(seed);
        std::vector<std::string> args = {
            RUNNER_GAME_BINARY, "--headless", "--autoplay", "--levels", "1000000",
            "--data-dir",       dataDir,      "--seed",     seedText};
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, RUNNER_GAME_BINARY, &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        out_ = fds[0];
    }
    ~GameProcess() {
        Kill();
        if (out_ >= 0) close(out_);
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool Started() const { return pid_ > 0; }

    // The next whole line written before `deadline`; none once it passed or the game ended.
    std::optional<std::string> ReadLine(Clock::time_point deadline) {
        size_t end;
        while ((end = pending_.find('\n')) == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            pollfd ready{out_, POLLIN, 0};
            if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0)
                return std::nullopt;
            char buffer[4096];
            const ssize_t n = read(out_, buffer, sizeof buffer);
            if (n <= 0) return std::nullopt;
            pending_.append(buffer, static_cast<size_t>(n));
        }
        std::string line = pending_.substr(0, end);
        pending_.erase(0, end + 1);
        return line;
    }

    void Kill() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string pending_;
};

// The index on a finished level's line: the next index was saved before it was printed.
int LevelIndexOf(const std::string& line) {
    constexpr std::string_view prefix = "level index=";
    if (line.rfind(prefix, 0) != 0 || line.find("result=timeout") != std::string::npos) return -1;
    return std::atoi(line.c_str() + prefix.size());
}

TEST(CrashSafety, KilledAtRandomMomentsTheGameKeepsEveryCommittedLevel) {
    const char* asked = std::getenv("RUNNER_CRASH_KILLS");
    const int kills = asked ? std::max(1, std::atoi(asked)) : 5;
    const support::TempDir dataDir("runner-crash");
    std::mt19937 random(static_cast<unsigned>(kills));
    // Killed after a few finished levels (none: while it starts and opens the save) and a moment more.
    std::uniform_int_distribution<int> levelsBeforeKill(0, 2);
    std::uniform_int_distribution<int> moment(0, 400);
    int committed = 0;  // the least level index the save must hold
    for (int run = 0; run < kills; ++run) {
        GameProcess game(dataDir.String(), run);
        ASSERT_TRUE(game.Started());
        const int levels = levelsBeforeKill(random);
        const auto extra = std::chrono::milliseconds(moment(random));
        // Generous: the sanitizer build plays a level in seconds.
        Clock::time_point deadline = Clock::now() + (levels == 0 ? extra : std::chrono::seconds(120));
        int finished = 0;
        while (const std::optional<std::string> line = game.ReadLine(deadline)) {
            ASSERT_EQ(line->find("[error] prefs"), std::string::npos) << "run " << run << ": " << *line;
            const int index = LevelIndexOf(*line);
            if (index < 0) continue;
            if (finished == 0) {
                EXPECT_GE(index, committed) << "run " << run << " played a saved level again";
            }
            committed = std::max(committed, index + 1);
            if (++finished == levels) deadline = Clock::now() + extra;
        }
        EXPECT_GE(finished, levels) << "run " << run << " did not finish its levels in time";
        game.Kill();
    }
    EXPECT_GT(committed, 0);

    support::LogLines log;
    auto store = engine::PreferencesStore::Open((dataDir.Path() / "prefs.db").string());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << log.Text(engine::LogLevel::Error);
    EXPECT_GE(store->GetInt("LinearLevelIndex"), committed);
    for (const auto& entry : std::filesystem::directory_iterator(dataDir.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".damaged-"), std::string::npos) << entry.path();
}

}  // namespace
