// A level's worth of physics built from the engine's own components, run headless: 300 gate
// volumes, 200 solid obstacles, the ground, the player running on its character controller and N
// projectiles that each cast one hit ray per frame. Prints the mean frame cost for N = 0, 100, 1000 and 3000,
// then the goals: 1000 projectiles <= 60 us a frame, each extra projectile <= 50 ns.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Ray.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/support/PhysicsBox.h"

namespace {

using namespace engine;

constexpr float FrameStep = 1.f / 60.f;
constexpr int WarmUpFrames = 120;
constexpr int MeasuredFrames = 600;
constexpr float ProjectileSpeed = 10.f;
constexpr float ProjectileRange = 30.f;
constexpr float LevelLength = 600.f;
constexpr float GroundPiece = 40.f;
const Vec3 StartPosition(0.f, 0.02f, 0.f);

// Runs forward at a steady speed, falling while off the ground; past the level's end it starts the
// level again, so that a long benchmark run measures the same running scene throughout.
class StressRunner final : public Component {
public:
    CharacterController* controller = nullptr;
    float speed = 8.f;

protected:
    void Update() override {
        const float dt = Time::DeltaTime();
        fall_ = controller->IsGrounded() ? 0.f : fall_ - 9.81f * dt;
        controller->Move(Vec3(0.f, fall_, speed) * dt);
        if (transform().Position().z > LevelLength) {
            controller->SetEnabled(false);
            transform().SetPosition(StartPosition);
            controller->SetEnabled(true);
        }
    }

private:
    float fall_ = 0.f;
};

// Flies forward and casts its hit ray over the distance moved this frame; back at the player's z
// after its range, as a pooled projectile would be.
class StressProjectile final : public Component {
public:
    PhysicsWorld* world = nullptr;
    const Transform* player = nullptr;
    uint32_t mask = 0;
    long long* hits = nullptr;
    float flown = 0.f;

protected:
    void Update() override {
        const float step = ProjectileSpeed * Time::DeltaTime();
        Transform& moved = transform();
        const Vec3 from = moved.Position();
        Vec3 to = from + Vec3(0.f, 0.f, step);
        moved.SetPosition(to);
        // It flies along z: the ray takes that unit direction as it stands, as the game's shot does.
        Ray ray;
        ray.origin = from;
        ray.direction = math::Forward;
        RaycastHit hit;
        if (world->Raycast(ray, hit, step, mask, QueryTriggers::Collide)) ++*hits;
        flown += step;
        if (flown >= ProjectileRange) {
            flown = 0.f;
            to.z = player->Position().z;
            moved.SetPosition(to);
        }
    }
};

using support::AddBox;

struct StressScene {
    std::unique_ptr<Scene> scene = std::make_unique<Scene>();
    Transform* player = nullptr;
    long long hits = 0;
};

std::unique_ptr<StressScene> BuildStressScene(int projectiles) {
    Time::Reset();
    auto s = std::make_unique<StressScene>();
    Scene& scene = *s->scene;
    std::mt19937 rng(20240601);
    const int gate = Layers::NameToLayer("MathGate");
    const int obstacle = Layers::NameToLayer("Obstacle");
    const int playerLayer = Layers::NameToLayer("MainPlayer");
    // The runner keeps to the centre lane; the obstacles stand beside it, in the projectiles' way.
    std::uniform_real_distribution<float> gateX(-2.f, 2.f), obstacleX(1.2f, 3.f);
    std::bernoulli_distribution leftSide(0.5);
    for (int i = 0; i < 300; ++i)
        AddBox(scene, "Gate", {gateX(rng), 1.f, 20.f + 580.f * static_cast<float>(i) / 300.f},
               {3.f, 2.f, 0.1f}, gate, true);
    for (int i = 0; i < 200; ++i) {
        const float x = obstacleX(rng);
        AddBox(scene, "Obstacle",
               {leftSide(rng) ? -x : x, 0.5f, 25.f + 575.f * static_cast<float>(i) / 200.f}, {1.f, 1.f, 1.f},
               obstacle, false);
    }
    // The ground in pieces of a road segment's length, as the game's road is built.
    for (float z = -10.f; z < LevelLength + 40.f; z += GroundPiece)
        AddBox(scene, "Ground", {0.f, -0.5f, z + GroundPiece / 2.f}, {8.f, 1.f, GroundPiece}, 0, false);

    GameObject* player = scene.CreateGameObject("Player");
    player->SetLayer(playerLayer);
    player->transform().SetPosition(StartPosition);
    auto* controller = player->AddComponent<CharacterController>();
    controller->SetRadius(0.4f);
    controller->SetHeight(2.f);
    controller->SetCenter({0.f, 1.f, 0.f});
    player->AddComponent<StressRunner>()->controller = controller;
    s->player = &player->transform();

    PhysicsWorld& world = scene.System<PhysicsWorld>();
    const uint32_t mask = Layers::GetMask({"MathGate", "Obstacle"});
    std::uniform_real_distribution<float> laneX(-2.f, 2.f);
    for (int i = 0; i < projectiles; ++i) {
        GameObject* go = scene.CreateGameObject("Projectile");
        // Spread over one range so that the flights are out of step.
        const float flown = ProjectileRange * static_cast<float>(i) / static_cast<float>(projectiles);
        go->transform().SetPosition({laneX(rng), 1.f, flown});
        auto* p = go->AddComponent<StressProjectile>();
        p->world = &world;
        p->player = s->player;
        p->mask = mask;
        p->hits = &s->hits;
        p->flown = flown;
    }
    return s;
}

void Frame(Scene& scene) {
    Time::Advance(FrameStep);
    scene.Tick();
}

// Mean microseconds per frame over MeasuredFrames frames after the warm-up; the best of three runs
// so that a busy machine disturbs the figure less.
double ReportStress(int projectiles) {
    double best = 1e30;
    long long hits = 0;
    float playerZ = 0.f;
    for (int run = 0; run < 3; ++run) {
        auto s = BuildStressScene(projectiles);
        for (int i = 0; i < WarmUpFrames; ++i) Frame(*s->scene);
        s->hits = 0;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < MeasuredFrames; ++i) Frame(*s->scene);
        const double us =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        if (us / MeasuredFrames < best) {
            best = us / MeasuredFrames;
            hits = s->hits;
            playerZ = s->player->Position().z;
        }
    }
    std::printf("stress projectiles=%d frames=%d mean_frame_us=%.1f hits=%lld runner_z=%.0f\n", projectiles,
                MeasuredFrames, best, hits, playerZ);
    return best;
}

const char* Verdict(bool met) {
    return met ? "met" : "MISSED";
}

void BM_StressFrame(benchmark::State& state) {
    auto s = BuildStressScene(static_cast<int>(state.range(0)));
    for (int i = 0; i < WarmUpFrames; ++i) Frame(*s->scene);
    for (auto _ : state) Frame(*s->scene);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StressFrame)->Arg(0)->Arg(100)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    Log::SetQuiet(true);
    LayerCollisionMatrix::LoadProjectFile(RUNNER_CONTENT_DIR "/physics/layers.json");
    // --skip_report runs only the Google Benchmark cases (for profiling one of them).
    std::vector<char*> args;
    bool report = true;
    for (int i = 0; i < argc; ++i) {
        if (std::string(argv[i]) == "--skip_report")
            report = false;
        else
            args.push_back(argv[i]);
    }
    if (report) {
        const double none = ReportStress(0);
        ReportStress(100);
        const double thousand = ReportStress(1000);
        const double many = ReportStress(3000);
        const double perProjectileNs = (many - none) * 1000.0 / 3000.0;
        std::printf("stress_frame projectiles=1000 mean_frame_us=%.1f  goal <= 60 us: %s\n", thousand,
                    Verdict(thousand <= 60.0));
        std::printf("stress_projectile_cost ns_per_projectile=%.1f (0 to 3000)  goal <= 50 ns: %s\n",
                    perProjectileNs, Verdict(perProjectileNs <= 50.0));
    }
    std::fflush(stdout);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
