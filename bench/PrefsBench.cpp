// Preferences store: what one write costs the game's thread (the writer thread commits it and folds
// the log in), what a read costs, and what the game's thread waits at a calm point. Goals: median
// write <= 15 us, none over 1 ms, the log bounded; a calm point <= 1 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PreferencesStore.h"

namespace {

namespace fs = std::filesystem;

class BenchDir {
public:
    BenchDir() {
        std::string pattern = (fs::temp_directory_path() / "prefs-bench-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~BenchDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string Store() const { return (path_ / "prefs.db").string(); }

private:
    fs::path path_;
};

// A store shaped like a save: a few dozen keys of every type.
std::unique_ptr<engine::PreferencesStore> OpenFilledStore(const BenchDir& dir) {
    auto store = engine::PreferencesStore::Open(dir.Store());
    for (int i = 0; i < 40; ++i) {
        store->SetInt(engine::Concat("IntKey", i), i);
        store->SetFloat(engine::Concat("FloatKey", i), i * 0.5f);
        store->SetString(engine::Concat("StringKey", i), engine::Concat("value ", i));
    }
    store->Checkpoint();
    return store;
}

struct LatencyRun {
    std::vector<double> micros;
    uintmax_t largestLogBytes = 0;
    uintmax_t finalLogBytes = 0;
};

// Times each write of one key on its own, so that the slowest one shows. Writes come in bursts with
// `pause` between them (not timed), as the game's do between frames.
LatencyRun TimeWrites(int writes, int burst, std::chrono::microseconds pause) {
    BenchDir dir;
    auto store = OpenFilledStore(dir);
    const fs::path log = dir.Store() + "-wal";
    LatencyRun run;
    run.micros.reserve(static_cast<size_t>(writes));
    std::error_code ec;
    for (int i = 0; i < writes; ++i) {
        const auto start = std::chrono::steady_clock::now();
        store->SetFloat("MainWallet", static_cast<float>(i));
        const auto end = std::chrono::steady_clock::now();
        run.micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        if ((i + 1) % burst == 0) {
            run.largestLogBytes = std::max(run.largestLogBytes, fs::file_size(log, ec));
            std::this_thread::sleep_for(pause);
        }
    }
    run.finalLogBytes = fs::file_size(log, ec);
    std::sort(run.micros.begin(), run.micros.end());
    return run;
}

// Calm points as a level brings them: a level's worth of writes that the writer has long committed,
// the level's last few writes, then the checkpoint at once. Times what the game's thread waits, and
// when the writer has folded the log in after it.
void ReportCalmPoints() {
    constexpr int rounds = 20;
    BenchDir dir;
    auto store = OpenFilledStore(dir);
    const fs::path log = dir.Store() + "-wal";
    std::vector<double> waitMs;
    std::vector<double> foldMs;
    std::error_code ec;
    for (int round = 0; round < rounds; ++round) {
        for (int i = 0; i < 200; ++i) store->SetInt(engine::Concat("IntKey", i % 40), round * 200 + i);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        for (int i = 0; i < 10; ++i) store->SetFloat("MainWallet", static_cast<float>(round * 10 + i));
        const auto start = std::chrono::steady_clock::now();
        store->Checkpoint();
        const auto returned = std::chrono::steady_clock::now();
        while (fs::file_size(log, ec) != 0 &&
               std::chrono::steady_clock::now() - returned < std::chrono::seconds(5))
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        const auto folded = std::chrono::steady_clock::now();
        waitMs.push_back(std::chrono::duration<double, std::milli>(returned - start).count());
        foldMs.push_back(std::chrono::duration<double, std::milli>(folded - start).count());
    }
    std::sort(waitMs.begin(), waitMs.end());
    std::sort(foldMs.begin(), foldMs.end());
    std::printf(
        "prefs_calm_point rounds=%d game_thread_median_ms=%.3f game_thread_max_ms=%.3f"
        " log_folded_after_median_ms=%.1f\n",
        rounds, waitMs[waitMs.size() / 2], waitMs.back(), foldMs[foldMs.size() / 2]);
    std::printf(
        "  goal game thread <= 1 ms a calm point: %s (the fold runs on the writer's thread, no goal)\n",
        waitMs.back() <= 1 ? "met" : "MISSED");
}

void ReportWriteLatency() {
    constexpr int writes = 50000;
    constexpr int burst = 500;
    const LatencyRun paced = TimeWrites(writes, burst, std::chrono::milliseconds(40));
    const double median = paced.micros[paced.micros.size() / 2];
    const double p99 = paced.micros[paced.micros.size() * 99 / 100];
    const double max = paced.micros.back();
    const double largestMb = static_cast<double>(paced.largestLogBytes) / (1 << 20);
    std::printf("prefs_write writes=%d bursts_of=%d median_us=%.1f p99_us=%.1f max_us=%.1f log_max_mb=%.2f\n",
                writes, burst, median, p99, max, largestMb);
    std::printf("  goal median <= 15 us: %s; goal none over 1000 us: %s; goal log bounded (< 4 MB): %s\n",
                median <= 15 ? "met" : "MISSED", max <= 1000 ? "met" : "MISSED",
                largestMb < 4 ? "met" : "MISSED");

    // No pause at all: the writer commits whatever has queued up in one go. No game writes like this;
    // shown for the record.
    const LatencyRun storm = TimeWrites(writes, writes, std::chrono::microseconds(0));
    std::printf("prefs_write_storm writes=%d median_us=%.1f max_us=%.1f log_end_mb=%.2f (no goal)\n", writes,
                storm.micros[storm.micros.size() / 2], storm.micros.back(),
                static_cast<double>(storm.finalLogBytes) / (1 << 20));

    ReportCalmPoints();
}

void BM_PrefsWriteInt(benchmark::State& state) {
    BenchDir dir;
    auto store = OpenFilledStore(dir);
    int value = 0;
    for (auto _ : state) store->SetInt("LinearLevelIndex", ++value);
}
BENCHMARK(BM_PrefsWriteInt);

void BM_PrefsReadInt(benchmark::State& state) {
    BenchDir dir;
    auto store = OpenFilledStore(dir);
    for (auto _ : state) benchmark::DoNotOptimize(store->GetInt("IntKey17", -1));
}
BENCHMARK(BM_PrefsReadInt);

void BM_PrefsReadString(benchmark::State& state) {
    BenchDir dir;
    auto store = OpenFilledStore(dir);
    for (auto _ : state) benchmark::DoNotOptimize(store->GetString("StringKey17"));
}
BENCHMARK(BM_PrefsReadString);

// The worst calm point: a level's worth of writes all still queued, so the game's thread waits for
// the writer to commit them (no goal; a level's writes come while it plays, as ReportCalmPoints
// has them). The pause lets the writer fold the log in since the last one.
void BM_PrefsCheckpointAfter200Writes(benchmark::State& state) {
    BenchDir dir;
    auto store = OpenFilledStore(dir);
    int value = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        for (int i = 0; i < 200; ++i) store->SetInt(engine::Concat("IntKey", i % 40), ++value);
        state.ResumeTiming();
        store->Checkpoint();
    }
}
BENCHMARK(BM_PrefsCheckpointAfter200Writes)->Iterations(30)->Unit(benchmark::kMicrosecond);

void BM_PrefsOpen(benchmark::State& state) {
    BenchDir dir;
    OpenFilledStore(dir);
    for (auto _ : state) benchmark::DoNotOptimize(engine::PreferencesStore::Open(dir.Store()));
}
BENCHMARK(BM_PrefsOpen)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    ReportWriteLatency();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
