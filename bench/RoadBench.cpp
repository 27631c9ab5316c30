// Road points are asked for several times per frame by every moving object (followers, moving
// gates, scenery placement): a chain lookup over the segments' cached lengths, then one spline
// evaluation on the segment found.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/runner/GenericSplineRoad.h"
#include "game/runner/RoadManager.h"
#include "game/runner/RunnerLevel.h"

namespace {

using engine::SplinePoint;

// Ten segments, alternating straights and 45-degree bends (7-point splines), about 270 long.
struct TenSegmentLevel {
    engine::Scene scene;
    RunnerLevel* level;
    RoadManager* roads;

    TenSegmentLevel() {
        engine::GameObject* root = scene.CreateGameObject("Level");
        level = root->AddComponent<RunnerLevel>();
        engine::GameObject* roadsObject = scene.CreateGameObject("Roads", &root->transform());
        roads = roadsObject->AddComponent<RoadManager>();
        level->roadManager = roads;
        for (int i = 0; i < 10; ++i) {
            std::vector<SplinePoint> points;
            if (i % 2 == 0) {
                points = {{{0.f, 0.f, 0.f}, 8.f}, {{0.f, 0.f, 30.f}, 8.f}};
            } else {
                const float side = i % 4 == 1 ? 1.f : -1.f;
                for (int k = 0; k < 7; ++k) {
                    const float a = 0.785398f * static_cast<float>(k) / 6.f;
                    points.push_back({{side * 30.f * (1.f - std::cos(a)), 0.f, 30.f * std::sin(a)}, 8.f});
                }
            }
            engine::GameObject* go = scene.CreateGameObject("Road", &roadsObject->transform());
            scene.BeginCreationBatch();
            go->AddComponent<GenericSplineRoad>()->splinePoints = std::move(points);
            scene.EndCreationBatch();
        }
        level->Initialize();
    }
};

constexpr int Calls = 10000;

// Distances spread over the whole chain: on average half the segments are passed.
void BM_GetRoadPoint_TenSegments(benchmark::State& state) {
    TenSegmentLevel t;
    const float total = t.roads->TotalRoadLength();
    std::vector<float> distances(Calls);
    for (int i = 0; i < Calls; ++i)
        distances[static_cast<size_t>(i)] = total * static_cast<float>((i * 7919) % Calls) / Calls;
    for (auto _ : state)
        for (float d : distances) benchmark::DoNotOptimize(t.roads->GetRoadPoint(d, 0.5f));
    state.SetItemsProcessed(state.iterations() * Calls);
}
BENCHMARK(BM_GetRoadPoint_TenSegments);

// The worst case: every call walks all ten segments to reach the last.
void BM_GetRoadPoint_LastSegment(benchmark::State& state) {
    TenSegmentLevel t;
    const float total = t.roads->TotalRoadLength();
    std::vector<float> distances(Calls);
    for (int i = 0; i < Calls; ++i)
        distances[static_cast<size_t>(i)] = total - 1.f - static_cast<float>(i % 20) * 0.1f;
    for (auto _ : state)
        for (float d : distances) benchmark::DoNotOptimize(t.roads->GetRoadPoint(d, -0.3f));
    state.SetItemsProcessed(state.iterations() * Calls);
}
BENCHMARK(BM_GetRoadPoint_LastSegment);

}  // namespace

BENCHMARK_MAIN();
