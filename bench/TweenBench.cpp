// Tween runner: one frame's step over many running tweens. Goal: 1,000 running tweens in under
// 0.2 ms a frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenRunner.h"
#include "engine/tween/Tweens.h"

namespace {

using namespace engine;

// Objects, each with a tween that never ends, so that every frame steps the same count.
class TweenWorld {
public:
    explicit TweenWorld(int objects) {
        Time::Reset();
        runner.SetCapacity(objects + 100, objects / 2);
        for (int i = 0; i < objects; ++i) {
            Transform& t = scene.CreateGameObject("Tweened")->transform();
            transforms.push_back(&t);
        }
    }
    void Frame() {
        Time::Advance(1.f / 60.f);
        runner.OnAfterUpdate();
    }

    Scene scene;
    TweenRunner& runner = scene.System<TweenRunner>();
    std::vector<Transform*> transforms;
};

// The usual mix: moves, spins, scales and linked loops on transforms.
void BM_TweenStep_TransformTweens(benchmark::State& state) {
    TweenWorld world(static_cast<int>(state.range(0)));
    int i = 0;
    for (Transform* t : world.transforms) {
        Tween tween;
        switch (i++ % 4) {
            case 0:
                tween = Tweens::LocalMove(*t, {1.f, 2.f, 3.f}, 1.f).SetLoops(-1, LoopType::Yoyo);
                break;
            case 1:
                tween = Tweens::RotateAdd(*t, math::Up, 360.f, 2.f).SetLoops(-1, LoopType::Incremental);
                break;
            case 2:
                tween = Tweens::Scale(*t, 1.5f, 0.5f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::OutBack);
                break;
            default:
                tween = Tweens::LocalMoveY(*t, 2.f, 0.75f).SetLoops(-1, LoopType::Restart);
                break;
        }
        tween.SetLink(t->gameObject());
    }
    world.Frame();
    for (auto _ : state) world.Frame();
    state.counters["tweens"] = static_cast<double>(world.runner.ActiveTweenCount());
}
BENCHMARK(BM_TweenStep_TransformTweens)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same count held in endless sequences of four tweens (hover and pointer swings).
void BM_TweenStep_Sequences(benchmark::State& state) {
    TweenWorld world(static_cast<int>(state.range(0)));
    for (size_t i = 0; i + 4 <= world.transforms.size(); i += 4) {
        Sequence s = Tweens::NewSequence(&world.scene);
        for (size_t k = 0; k < 4; ++k)
            s.Append(Tweens::LocalMoveY(*world.transforms[i + k], 1.f, 0.25f).SetEase(Ease::InOutSine));
        s.AppendCallback([] {}).SetLoops(-1, LoopType::Restart);
    }
    world.Frame();
    for (auto _ : state) world.Frame();
    state.counters["tweens"] = static_cast<double>(world.runner.ActiveTweenCount());
}
BENCHMARK(BM_TweenStep_Sequences)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Short tweens killed and replaced every frame (pops and feedbacks): the pool recycles records.
void BM_TweenStep_Churn(benchmark::State& state) {
    TweenWorld world(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (Transform* t : world.transforms) {
            Tweens::KillTarget(*t);
            Tweens::Scale(*t, 1.2f, 0.1f).SetId("pop");
        }
        world.Frame();
    }
}
BENCHMARK(BM_TweenStep_Churn)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
