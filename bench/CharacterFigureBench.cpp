// The player's figure posed for one frame, as in a run: both hands held on grip points that sway
// with the body (the gun's), running or standing. Reads the figure's share of a headless frame.
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/player/CharacterFigure.h"

namespace {

using namespace engine;
using Bone = CharacterFigure::Bone;
using Hand = CharacterFigure::Hand;

void BM_CharacterFigureFrame(benchmark::State& state) {
    Time::Reset();
    Scene scene;
    auto* figure = scene.CreateGameObject("Character")->AddComponent<CharacterFigure>();
    Transform* spine = figure->GetBone(Bone::Spine);
    const auto grip = [&](const char* name, const Vec3& at) {
        Transform& t = scene.CreateGameObject(name, spine)->transform();
        t.SetLocalPosition(at);
        return &t;
    };
    figure->SetIKTarget(Hand::Left, grip("Grip.L", {-0.12f, 0.2f, 0.35f}));
    figure->SetIKTarget(Hand::Right, grip("Grip.R", {0.1f, 0.15f, 0.3f}));
    figure->GetAnimator()->SetBool(CharacterFigure::IsMovingParameter, state.range(0) != 0);
    for (auto _ : state) {
        Time::Advance(1.f / 60.f);
        scene.Tick();
    }
    state.SetLabel(state.range(0) != 0 ? "running" : "standing");
}
BENCHMARK(BM_CharacterFigureFrame)->Arg(1)->Arg(0);

}  // namespace

BENCHMARK_MAIN();
