// Per-frame cost of a follower's speed: ModifierValue::Update with four modifiers, one of them timed.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>

#include "game/support/ModifierValue.h"

namespace {

using TavikGames::Utilities::ModifierValue::ModifierValue;
using TavikGames::Utilities::ModifierValue::Operation;
using TavikGames::Utilities::ModifierValue::StandardModifier;

// Counts heap allocations so each benchmark can show that Update allocates nothing.
size_t g_allocations = 0;

std::shared_ptr<StandardModifier> AddFour(ModifierValue& value) {
    value.AddModifier(Operation::Multiply, 2.f);
    value.AddModifier(Operation::Add, 1.f);
    value.AddTimedModifier(Operation::Multiply, 0.5f, 1e9f);
    return value.AddModifier(Operation::Multiply);  // the speed band's factor
}

void ReportAllocations(benchmark::State& state, size_t before) {
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(g_allocations - before), benchmark::Counter::kAvgIterations);
}

// The usual frame: nothing changed, the value is recomputed and found equal.
void BM_ModifierValueUpdate4(benchmark::State& state) {
    ModifierValue value(8.f);
    AddFour(value);
    const size_t before = g_allocations;
    for (auto _ : state) {
        value.Update();
        benchmark::DoNotOptimize(value.FinalValue());
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_ModifierValueUpdate4);

// A frame where the band factor changed: the value changes and a listener hears it.
void BM_ModifierValueUpdate4Changing(benchmark::State& state) {
    ModifierValue value(8.f);
    auto band = AddFour(value);
    float seen = 0.f;
    const auto onValueChanged = value.OnValueChanged.Subscribe([&seen](float v) { seen = v; });
    float factor = 1.f;
    const size_t before = g_allocations;
    for (auto _ : state) {
        factor = factor == 1.f ? 2.f : 1.f;
        band->ChangeOperationValue(factor);
        value.Update();
        benchmark::DoNotOptimize(seen);
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_ModifierValueUpdate4Changing);

}  // namespace

// The counting allocator pairs malloc with free; GCC 12 misreads that as a new/free mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}

BENCHMARK_MAIN();
