// Frame cost of the gun's shots in flight: each projectile moves and casts its hit ray over the
// distance it moved, past a row of math gates it never reaches. Reported per frame for N shots;
// the complexity fit gives the cost of each further shot.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateLibrary.h"
#include "engine/core/Time.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "game/app/GameMain.h"
#include "game/core/GameConfigs.h"
#include "game/core/TagsAndLayers.h"
#include "game/player/Projectile.h"
#include "game/track/MathGate.h"

namespace {

constexpr float Speed = 25.f;
// Shots fly a lane of this length, then start over; the gates stand beyond it.
constexpr float Lane = 40.f;

void BM_ProjectilesInFlight(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    GameMain::RegisterClasses();
    engine::LayerCollisionMatrix::LoadProjectFile(std::string(RUNNER_CONTENT_DIR) + "/physics/layers.json");
    GameConfigs configs;
    configs.Initialize();
    engine::Time::Reset();
    {
        engine::Scene scene;
        engine::Scene::SetActive(&scene);
        for (int i = 0; i < 8; ++i) {
            engine::GameObject* object = scene.CreateGameObject("Gate");
            object->SetLayer(TagsAndLayers::MathGateLayerIndex());
            object->transform().SetPosition({0.f, 0.f, Lane + 20.f + 10.f * static_cast<float>(i)});
            auto* gate = object->AddComponent<MathGate>();
            gate->mathGateSubTemplate.name = "track/MathGateLane";
            gate->MathGateDatas = {MathGateData{"PowerMathGateType", MathOperation::Add, 5.f, false},
                                   MathGateData{"RateMathGateType", MathOperation::Substract, 5.f, false}};
            gate->LayoutLanes();
            gate->Initialize();
        }
        const int count = static_cast<int>(state.range(0));
        std::vector<Projectile*> shots;
        for (int i = 0; i < count; ++i) {
            engine::GameObject* object =
                engine::TemplateLibrary::Default().Instantiate("player/Projectile", scene);
            auto* shot = object->GetComponent<Projectile>();
            shot->Initialize();
            const float x = -3.f + 6.f * static_cast<float>(i % 16) / 15.f;
            shot->transform().SetPosition({x, 1.f, Lane * static_cast<float>(i) / static_cast<float>(count)});
            shot->Prepare(Speed, engine::math::Forward, 1e6f);
            shot->SetProjectileValue(3.f);
            shots.push_back(shot);
        }
        engine::Time::Advance(1.f / 60.f);
        scene.Tick();
        for (auto _ : state) {
            engine::Time::Advance(1.f / 60.f);
            scene.Tick();
            // Starting the shots over costs a compare each: small beside the flight.
            for (Projectile* shot : shots) {
                const engine::Vec3 p = shot->transform().Position();
                if (p.z > Lane) shot->transform().SetPosition({p.x, p.y, p.z - Lane});
            }
        }
        state.SetComplexityN(count);
        scene.Clear();
        engine::Scene::SetActive(nullptr);
    }
    GameConfigs::Instance = nullptr;
}
BENCHMARK(BM_ProjectilesInFlight)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
