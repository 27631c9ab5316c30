// Spline queries a road makes every frame for every moving object: evaluation by distance
// (followers, gates, decoration) and projection (closest point on the road).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/spline/RoadMeshGenerator.h"
#include "engine/spline/Spline.h"

namespace {

using engine::Spline;
using engine::SplinePoint;
using engine::Vec3;

// A winding, climbing 20-point road about 100 units long.
Spline TwentyPointRoad() {
    std::vector<SplinePoint> points;
    float z = 0.f;
    for (int i = 0; i < 20; ++i) {
        // The step in z cycles through 3, 4, 5 and 6, so the points are unevenly spaced and z runs
        // from 3 to 90. It grows at each point, so no two points coincide, however x swings.
        z += 3.f + static_cast<float>(i % 4);
        points.push_back({{6.f * std::sin(0.5f * static_cast<float>(i)), 0.3f * static_cast<float>(i), z},
                          4.f,
                          engine::math::Up});
    }
    Spline spline(std::move(points));
    spline.Rebuild();
    return spline;
}

constexpr int Calls = 100000;

void BM_EvaluateAtDistance(benchmark::State& state) {
    const Spline spline = TwentyPointRoad();
    // Leaving rounding aside, the last of the 100000 queries falls at about 99.9% of the length,
    // so one pass sweeps nearly the whole road in order.
    const float step = spline.Length() / Calls * 0.999f;
    for (auto _ : state) {
        float d = 0.f;
        for (int i = 0; i < Calls; ++i) {
            benchmark::DoNotOptimize(spline.EvaluateAtDistance(d));
            d += step;
        }
    }
    // Counts single queries, so the reported rate is per evaluation while the time shown is per
    // pass of 100000.
    state.SetItemsProcessed(state.iterations() * Calls);
}
BENCHMARK(BM_EvaluateAtDistance)->Unit(benchmark::kMillisecond);

void BM_Travel(benchmark::State& state) {
    const Spline spline = TwentyPointRoad();
    for (auto _ : state) {
        double t = 0.0;
        for (int i = 0; i < Calls; ++i) {
            // Each call starts from the t the last one returned, so the calls form a chain. One
            // pass asks for 100000 * 0.0009 = 90 units, and t goes back to 0 before the next.
            t = spline.Travel(t, 0.0009f);
            benchmark::DoNotOptimize(t);
        }
    }
    state.SetItemsProcessed(state.iterations() * Calls);
}
BENCHMARK(BM_Travel)->Unit(benchmark::kMillisecond);

// Points scattered beside the road, as objects dropped near it.
void BM_Project(benchmark::State& state) {
    const Spline spline = TwentyPointRoad();
    std::vector<Vec3> queries;
    for (int i = 0; i < 1000; ++i) {
        const auto s = spline.Evaluate(i / 1000.0);
        // The sine puts queries on both sides, up to 3 units out along the road's own right vector
        // and 1.5 above it.
        queries.push_back(s.position + s.right * (3.f * std::sin(7.f * i)) + s.up * 1.5f);
    }
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(spline.Project(queries[i]));
        // One query per iteration, wrapping after the 1000th, so the time averages over near and
        // far parts of the road.
        i = (i + 1) % queries.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Project);

void BM_Rebuild(benchmark::State& state) {
    Spline spline = TwentyPointRoad();
    for (auto _ : state) {
        // Writes the last point back unchanged, so every pass rebuilds the same road.
        spline.SetPoint(19, spline.GetPoint(19));
        spline.Rebuild();
    }
}
BENCHMARK(BM_Rebuild)->Unit(benchmark::kMicrosecond);

void BM_RoadMesh(benchmark::State& state) {
    const Spline spline = TwentyPointRoad();
    engine::RoadMeshGenerator generator;
    // The strips share their borders at -0.9 and 0.9, covering -1 to 1 without a gap.
    generator.channels = {{-1.f, -0.9f, 1, 1}, {-0.9f, 0.9f, 4, 0}, {0.9f, 1.f, 1, 1}};
    generator.thickness = 0.5f;
    for (auto _ : state) {
        generator.Rebuild(spline);
        benchmark::DoNotOptimize(generator.Mesh().positions.data());
    }
}
BENCHMARK(BM_RoadMesh)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
