// Start-up of the game executable, each run from a fresh data folder:
// - headless, launch to exit after one frame (goal: at most 40 ms);
// - windowed on the offscreen video driver and a software GL rasterizer, launch to the first menu
//   frame drawn, as the game logs it (goal: at most 300 ms); teardown is not counted.
// The child's own CPU time and peak resident memory are reported beside them, as the wall time
// grows when the machine is busy.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct GameRun {
    double seconds = 0.;  // launch to the awaited log line, or to exit when none is awaited
    double cpuSeconds = 0.;
    double peakMegabytes = 0.;
    std::string log;  // standard error up to the awaited line
};

// Runs the game once with `args` and waits for it. With `awaitedLine` set, the run counts until the
// game writes a line containing it; nullopt when the game could not start, failed, or never wrote it.
std::optional<GameRun> RunGameOnce(std::vector<std::string> args, std::string_view awaitedLine) {
    args.insert(args.begin(), RUNNER_GAME_EXECUTABLE);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int errPipe[2] = {-1, -1};
    if (!awaitedLine.empty() && pipe2(errPipe, O_CLOEXEC) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (awaitedLine.empty())
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    else
        posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    const Clock::time_point launched = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    GameRun run;
    bool seen = awaitedLine.empty();
    if (!awaitedLine.empty()) {
        close(errPipe[1]);
        // Read to the end so that the game never blocks on a full pipe while it tears down.
        char chunk[4096];
        for (ssize_t n; spawned == 0 && (n = read(errPipe[0], chunk, sizeof chunk)) > 0;) {
            if (seen) continue;
            run.log.append(chunk, size_t(n));
            if (run.log.find(awaitedLine) != std::string::npos) {
                run.seconds = std::chrono::duration<double>(Clock::now() - launched).count();
                seen = true;
            }
        }
        close(errPipe[0]);
    }
    if (spawned != 0) return std::nullopt;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return std::nullopt;
    if (awaitedLine.empty()) run.seconds = std::chrono::duration<double>(Clock::now() - launched).count();
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    run.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    run.peakMegabytes = double(usage.ru_maxrss) / 1024.;
    if (!seen || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return run;
}

// Times `args` (plus a fresh data folder); a run that fails, or that `check` refuses, ends it.
template <class Check>
void TimeStartUp(benchmark::State& state, std::vector<std::string> args, std::string_view awaitedLine,
                 Check check) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const fs::path dir = fs::temp_directory_path() / "startup-bench";
    args.insert(args.end(), {"--data-dir", dir.string()});
    double cpuSeconds = 0., peakMegabytes = 0.;
    for (auto _ : state) {
        fs::remove_all(dir);
        const std::optional<GameRun> run = RunGameOnce(args, awaitedLine);
        if (!run) {
            state.SkipWithError("the game did not run to its first frame");
            break;
        }
        if (const char* why = check(*run)) {
            state.SkipWithError(why);
            break;
        }
        state.SetIterationTime(run->seconds);
        cpuSeconds += run->cpuSeconds;
        peakMegabytes = std::max(peakMegabytes, run->peakMegabytes);
    }
    fs::remove_all(dir);
    state.counters["game_cpu_ms"] = cpuSeconds * 1e3 / double(std::max<int64_t>(state.iterations(), 1));
    state.counters["peak_rss_mb"] = peakMegabytes;
}

void BM_HeadlessStartUpToFirstFrame(benchmark::State& state) {
    TimeStartUp(state, {"--headless", "--frames", "1"}, {}, [](const GameRun&) { return nullptr; });
    state.SetLabel("launch to exit after one frame; goal <= 40 ms");
}
BENCHMARK(BM_HeadlessStartUpToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

void BM_WindowedStartUpToFirstFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    TimeStartUp(state, {"--frames", "1"}, "First frame drawn", [](const GameRun& run) {
        // The window logs this when the GL renderer is one of Mesa's CPU rasterizers.
        return run.log.find("Software renderer") == std::string::npos ? "not on a software GL renderer"
                                                                      : nullptr;
    });
    state.SetLabel("offscreen window, software GL: launch to the first menu frame drawn; goal <= 300 ms");
}
BENCHMARK(BM_WindowedStartUpToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
