// Headless start-up to the first frame: the game executable run with --headless --frames 1 from a
// fresh data folder, timed from launch to exit. Goal: at most 40 ms. The child's own CPU time is
// reported beside it, as the wall time grows when the machine is busy.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Runs the game once and waits for it, adding its CPU seconds; false when it could not start or failed.
bool RunGameOnce(const std::string& dataDir, double& cpuSeconds) {
    std::vector<std::string> args = {RUNNER_GAME_EXECUTABLE, "--headless", "--frames", "1",
                                     "--data-dir",           dataDir};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return false;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return false;
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
    cpuSeconds += seconds(usage.ru_utime) + seconds(usage.ru_stime);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_HeadlessStartUpToFirstFrame(benchmark::State& state) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const fs::path dir = fs::temp_directory_path() / "startup-bench";
    double cpuSeconds = 0.;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(dir);
        state.ResumeTiming();
        if (!RunGameOnce(dir.string(), cpuSeconds)) {
            state.SkipWithError("the game did not run");
            break;
        }
    }
    fs::remove_all(dir);
    state.counters["game_cpu_ms"] = cpuSeconds * 1e3 / double(std::max<int64_t>(state.iterations(), 1));
    state.SetLabel("launch to exit after one frame; goal <= 40 ms");
}
BENCHMARK(BM_HeadlessStartUpToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
