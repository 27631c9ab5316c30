// Per-frame cost of the effect renderers on the CPU: particle simulation and quad building, world
// text labels, the character figure's pose with hand IK, and the one-off icon atlas.
#include <benchmark/benchmark.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/IconAtlas.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/WorldText.h"
#include "game/player/CharacterFigure.h"
#include "game/support/GameIcons.h"

namespace {

using namespace engine;

RenderQueue Queue() {
    RenderQueue q;
    q.view.position = Vec3(0.f, 4.f, -8.f);
    q.view.forward = glm::normalize(Vec3(0.f, -4.f, 8.f));
    q.view.right = glm::normalize(glm::cross(math::Up, q.view.forward));
    q.view.up = glm::cross(q.view.forward, q.view.right);
    q.view.view = glm::lookAtLH(q.view.position, Vec3(0.f), math::Up);
    q.view.projection = glm::perspectiveLH_NO(glm::radians(60.f), 0.5625f, 0.3f, 500.f);
    q.view.Finish();
    return q;
}

// A looping fountain holding about `count` particles, stepped and drawn once per iteration.
void BM_ParticleFrame(benchmark::State& state) {
    Time::Reset();
    Scene scene;
    auto* ps = scene.CreateGameObject("Fountain")->AddComponent<ParticleSystem>();
    const auto count = static_cast<float>(state.range(0));
    ps->maxParticles = int(count) * 2;
    ps->startLifetime = FloatRange(1.f, 3.f);
    ps->rateOverTime = count / 2.f;
    ps->gravityModifier = 1.f;
    ps->colorOverLifetime =
        Gradient({{0.f, Color::White()}, {0.7f, Color::FromRgb(0xFFAA00)}, {1.f, Color::Clear()}});
    ps->sizeOverLifetime = AnimationCurve::Linear(0.f, 1.f, 1.f, 0.f);
    ps->simulationSpace = ParticleSpace::World;
    ps->Simulate(5.f);
    RenderQueue queue = Queue();
    for (auto _ : state) {
        ps->Simulate(1.f / 60.f);
        queue.Clear();
        ps->Submit(queue);
        benchmark::DoNotOptimize(queue.DynamicVertices().data());
    }
    state.counters["particles"] = float(ps->ParticleCount());
    state.SetItemsProcessed(state.iterations() * ps->ParticleCount());
}
BENCHMARK(BM_ParticleFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Twenty outlined gate labels, drawn every frame with a change of text on one of them.
void BM_WorldTextLabels(benchmark::State& state) {
    Scene scene;
    std::vector<WorldText*> labels;
    for (int i = 0; i < 20; ++i) {
        auto* t = scene.CreateGameObject("Label")->AddComponent<WorldText>();
        t->transform().SetPosition(Vec3(float(i % 4) - 1.5f, 2.f, float(i)));
        t->text = i % 2 ? "×2" : "+15";
        t->outlineWidth = 0.06f;
        labels.push_back(t);
    }
    RenderQueue queue = Queue();
    int frame = 0;
    for (auto _ : state) {
        labels[size_t(frame % 20)]->SetText(frame % 2 ? "÷3" : "+25");
        ++frame;
        queue.Clear();
        for (WorldText* t : labels) t->Submit(queue);
        benchmark::DoNotOptimize(queue.DynamicVertices().data());
    }
}
BENCHMARK(BM_WorldTextLabels)->Unit(benchmark::kMicrosecond);

// One running character holding a gun with both hands: pose, IK pass and two-bone solves.
void BM_CharacterFigurePose(benchmark::State& state) {
    Time::Reset();
    Scene scene;
    auto* figure = scene.CreateGameObject("Player")->AddComponent<CharacterFigure>();
    figure->GetAnimator()->SetBool(CharacterFigure::IsMovingParameter, true);
    for (const auto hand : {CharacterFigure::Hand::Left, CharacterFigure::Hand::Right}) {
        GameObject* grip = scene.CreateGameObject("Grip", figure->GetBone(CharacterFigure::Bone::Spine));
        grip->transform().SetLocalPosition(
            Vec3(hand == CharacterFigure::Hand::Left ? -0.08f : 0.08f, 0.2f, 0.3f));
        figure->SetIKTarget(hand, &grip->transform());
    }
    for (auto _ : state) {
        Time::Advance(1.f / 60.f);
        scene.Tick();
    }
}
BENCHMARK(BM_CharacterFigurePose)->Unit(benchmark::kMicrosecond);

// Painting every icon once: what a renderer pays the first time every icon is on screen.
void BM_PaintAllIcons(benchmark::State& state) {
    GameIcons::RegisterAll();
    const engine::IconAtlas& atlas = engine::IconAtlas::Shared();
    for (auto _ : state)
        for (int i = 0; i < atlas.Count(); ++i) benchmark::DoNotOptimize(atlas.Render(i));
}
BENCHMARK(BM_PaintAllIcons)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
