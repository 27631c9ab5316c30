// Preferences store: the cost of one committed write (checkpoints deferred, as in play) and of a read.
// Goals: median write < 50 us, no write > 5 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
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

// Times each of 10,000 writes of one key on its own, so the slowest one shows.
void ReportWriteLatency() {
    constexpr int writes = 10000;
    BenchDir dir;
    auto store = OpenFilledStore(dir);
    std::vector<double> micros;
    micros.reserve(writes);
    for (int i = 0; i < writes; ++i) {
        const auto start = std::chrono::steady_clock::now();
        store->SetFloat("MainWallet", static_cast<float>(i));
        const auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    const auto checkpointStart = std::chrono::steady_clock::now();
    store->Checkpoint();
    const double checkpointMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - checkpointStart).count();
    std::sort(micros.begin(), micros.end());
    const double median = micros[micros.size() / 2];
    const double p99 = micros[micros.size() * 99 / 100];
    const double max = micros.back();
    std::printf("prefs_write median_us=%.1f p99_us=%.1f max_us=%.1f\n", median, p99, max);
    std::printf("prefs_checkpoint_after_%d_writes ms=%.2f\n", writes, checkpointMs);
    std::printf("goals: median < 50 us %s, max < 5000 us %s\n", median < 50 ? "met" : "MISSED",
                max < 5000 ? "met" : "MISSED");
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

// The checkpoint at a level change, after a level's worth of writes.
void BM_PrefsCheckpointAfter200Writes(benchmark::State& state) {
    BenchDir dir;
    auto store = OpenFilledStore(dir);
    int value = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 200; ++i) store->SetInt(engine::Concat("IntKey", i % 40), ++value);
        state.ResumeTiming();
        store->Checkpoint();
    }
}
BENCHMARK(BM_PrefsCheckpointAfter200Writes)->Unit(benchmark::kMicrosecond);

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
