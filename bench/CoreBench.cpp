// Frame cost of the scene core: many updating components, template instantiation, event raises,
// transforms placed and read.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateLibrary.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

class Spinner : public Component {
public:
    float angle = 0.f;
    template <class V>
    void Reflect(V& v) {
        v("angle", angle);
    }

protected:
    void Update() override { angle += 90.f * Time::DeltaTime(); }
};

// Has no update of its own: must cost nothing after its first frame.
class Marker : public Component {};

void BM_UpdateActiveComponents(benchmark::State& state) {
    Time::Reset();
    Scene scene;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        GameObject* go = scene.CreateGameObject("spinner");
        go->AddComponent<Spinner>();
        go->AddComponent<Marker>();
    }
    Time::Advance(1.f / 60.f);
    scene.Tick();
    for (auto _ : state) {
        Time::Advance(1.f / 60.f);
        scene.Tick();
    }
    state.SetLabel("per frame; goal < 1 ms for 10,000");
}
BENCHMARK(BM_UpdateActiveComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_InstantiateTemplate100(benchmark::State& state) {
    Time::Reset();
    if (!ClassRegistry::Instance().Find("bench.Spinner"))
        ClassRegistry::Instance().RegisterComponent<Spinner>("bench.Spinner");
    nlohmann::json children = nlohmann::json::array();
    for (int i = 0; i < 99; ++i)
        children.push_back({{"name", "Piece" + std::to_string(i)},
                            {"position", {i, 0, 0}},
                            {"components", {{{"type", "bench.Spinner"}, {"angle", i}}}}});
    TemplateLibrary library("/nonexistent");
    library.Add("Row", {{"name", "Row"}, {"children", children}});
    Scene scene;
    for (auto _ : state) {
        GameObject* row = library.Instantiate("Row", scene);
        benchmark::DoNotOptimize(row);
        state.PauseTiming();
        scene.DestroyImmediate(row);
        state.ResumeTiming();
    }
    state.SetLabel("100 objects; goal < 1 ms");
}
BENCHMARK(BM_InstantiateTemplate100)->Unit(benchmark::kMicrosecond);

// A burst of spawns undone before any of them started (a pool refill, a level unloaded in its first
// frame): N objects made and destroyed within one frame. Linear in N is the goal.
void BM_CreateAndDestroyUnstarted(benchmark::State& state) {
    Time::Reset();
    Scene scene;
    const int count = static_cast<int>(state.range(0));
    std::vector<GameObject*> objects(static_cast<size_t>(count));
    for (auto _ : state) {
        for (auto& go : objects) {
            go = scene.CreateGameObject("burst");
            go->AddComponent<Spinner>();
        }
        for (GameObject* go : objects) scene.Destroy(go);
        scene.FlushDestroyed();
    }
    state.SetComplexityN(count);
    state.SetLabel("goal: O(N), < 10 ms for 10,000");
}
BENCHMARK(BM_CreateAndDestroyUnstarted)
    ->RangeMultiplier(2)
    ->Range(1250, 10000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

void BM_EventRaise(benchmark::State& state) {
    Event<int> event;
    int sum = 0;
    std::vector<engine::Subscription> subscriptions;
    for (int i = 0; i < state.range(0); ++i)
        subscriptions.push_back(event.Subscribe([&sum](int v) { sum += v; }));
    for (auto _ : state) event.Raise(1);
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_EventRaise)->Arg(1)->Arg(4);

// What a follower or the camera does each frame: placed at a world point under a parent that
// stays put, then read back.
void BM_SetPositionUnderStillParent(benchmark::State& state) {
    Scene scene;
    GameObject* parent = scene.CreateGameObject("level");
    parent->transform().SetLocalPosition({4.f, 1.f, -2.f});
    parent->transform().SetLocalRotation(math::Euler(0.f, 35.f, 0.f));
    Transform& child = scene.CreateGameObject("follower", &parent->transform())->transform();
    float z = 0.f;
    for (auto _ : state) {
        z += 0.01f;
        child.SetPosition({1.f, 0.f, z});
        benchmark::DoNotOptimize(child.Position());
        benchmark::DoNotOptimize(parent->transform().InverseTransformPoint({z, 0.f, 1.f}));
        benchmark::DoNotOptimize(parent->transform().InverseTransformPoint({z, 1.f, 1.f}));
    }
}
BENCHMARK(BM_SetPositionUnderStillParent);

// A figure's bone chain read at its tip after its root turned: every level's world values are
// rebuilt from its parent's.
void BM_ChainWorldAfterRootTurn(benchmark::State& state) {
    Scene scene;
    Transform* tip = nullptr;
    Transform* root = nullptr;
    for (int depth = 0; depth < 6; ++depth) {
        tip = &scene.CreateGameObject("bone", tip)->transform();
        tip->SetLocalPosition({0.f, 0.3f, 0.f});
        if (!root) root = tip;
    }
    float angle = 0.f;
    for (auto _ : state) {
        angle += 1.f;
        root->SetLocalRotation(math::Euler(0.f, angle, 0.f));
        benchmark::DoNotOptimize(tip->LocalToWorldMatrix());
    }
}
BENCHMARK(BM_ChainWorldAfterRootTurn);

}  // namespace

BENCHMARK_MAIN();
