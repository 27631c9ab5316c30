// The physics work of a frame in a level: projectile hit rays, a fixed step with bodies moving among
// the level's colliders, the player's controller move, over boxes and over a road's triangles, a
// step with obstacle triggers sliding on the road, shattered gate shards on it and a level's mostly
// still kinematic bodies.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ShardMeshes.h"
#include "engine/spline/RoadMeshGenerator.h"
#include "engine/spline/Spline.h"
#include "game/core/GameConfigs.h"
#include "game/track/MathGateLayerObject.h"
#include "tests/support/PhysicsBox.h"

namespace {

using namespace engine;

constexpr int GateLayer = 6;
constexpr int ObstacleLayer = 7;
constexpr float LevelLength = 600.f;

GameObject* AddBox(Scene& scene, const Vec3& position, const Vec3& size, int layer, bool trigger) {
    return support::AddBox(scene, "Box", position, size, layer, trigger);
}

// 150 gate volumes and 150 solid blocks along a 600-unit track over a ground slab: 300 colliders.
void BuildLevel(Scene& scene, std::mt19937& rng) {
    std::uniform_real_distribution<float> x(-2.f, 2.f);
    for (int i = 0; i < 150; ++i) {
        const float z = LevelLength * (static_cast<float>(i) + 0.5f) / 150.f;
        AddBox(scene, {x(rng), 1.f, z}, {3.f, 2.f, 0.1f}, GateLayer, true);
        AddBox(scene, {x(rng), 0.5f, z + 2.f}, {1.f, 1.f, 1.f}, ObstacleLayer, false);
    }
    AddBox(scene, {0.f, -0.5f, LevelLength * 0.5f}, {8.f, 1.f, LevelLength * 2.f}, 0, false);
}

void BM_ShortRays200(benchmark::State& state) {
    Time::Reset();
    Scene scene;
    std::mt19937 rng(7);
    BuildLevel(scene, rng);
    PhysicsWorld& world = scene.System<PhysicsWorld>();
    world.Step(Time::FixedDeltaTime);
    // Projectile rays: 10 units/s at 60 frames per second, about 0.17 units each.
    std::uniform_real_distribution<float> x(-2.f, 2.f), z(0.f, LevelLength);
    std::vector<Ray> rays;
    for (int i = 0; i < 4000; ++i) rays.emplace_back(Vec3(x(rng), 1.f, z(rng)), Vec3(0.f, 0.f, 1.f));
    const uint32_t mask = (1u << GateLayer) | (1u << ObstacleLayer);
    size_t next = 0;
    int hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < 200; ++i) {
            RaycastHit hit;
            hits += world.Raycast(rays[next], hit, 10.f / 60.f, mask, QueryTriggers::Collide);
            next = next + 1 == rays.size() ? 0 : next + 1;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits_per_frame"] =
        benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_ShortRays200)->Unit(benchmark::kMicrosecond);

void BM_Step300Static50Moving(benchmark::State& state) {
    Time::Reset();
    Scene scene;
    std::mt19937 rng(11);
    BuildLevel(scene, rng);
    std::uniform_real_distribution<float> x(-3.f, 3.f), z(0.f, LevelLength);
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 50; ++i) {
        GameObject* go = AddBox(scene, {x(rng), 0.3f, z(rng)}, {0.5f, 0.5f, 0.5f}, 0, false);
        bodies.push_back(go->AddComponent<Rigidbody>());
    }
    PhysicsWorld& world = scene.System<PhysicsWorld>();
    // Bodies are kept sliding along the track, through gates and into blocks.
    const auto launch = [&] {
        for (Rigidbody* b : bodies) b->SetVelocity({x(rng), 2.f, 6.f});
    };
    launch();
    int steps = 0;
    for (auto _ : state) {
        world.Step(Time::FixedDeltaTime);
        if (++steps % 50 == 0) launch();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Step300Static50Moving)->Unit(benchmark::kMicrosecond);

void BM_CharacterMove(benchmark::State& state) {
    Time::Reset();
    Scene scene;
    std::mt19937 rng(13);
    BuildLevel(scene, rng);
    GameObject* player = scene.CreateGameObject("Player");
    player->transform().SetPosition({0.f, 0.02f, 0.f});
    auto* cc = player->AddComponent<CharacterController>();
    cc->SetRadius(0.4f);
    cc->SetCenter({0.f, 1.f, 0.f});
    PhysicsWorld& world = scene.System<PhysicsWorld>();
    world.Step(Time::FixedDeltaTime);
    float fall = 0.f;
    for (auto _ : state) {
        fall = cc->IsGrounded() ? 0.f : fall - 9.81f / 60.f;
        cc->Move(Vec3(0.f, fall, 8.f) / 60.f);
        if (player->transform().Position().z > LevelLength)
            player->transform().SetPosition({0.f, 0.02f, 0.f});
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CharacterMove)->Unit(benchmark::kMicrosecond);

// A road piece as the game builds it: a gently winding 8-wide road with side walls, a row of
// triangles every unit.
void AddRoadMesh(Scene& scene) {
    Spline spline;
    for (int i = 0; i <= 10; ++i) {
        const float z = LevelLength * static_cast<float>(i) / 10.f;
        spline.AddPoint({{2.f * std::sin(0.01f * z), 0.f, z}, 8.f, {0.f, 1.f, 0.f}});
    }
    spline.Rebuild();
    RoadMeshGenerator road;
    road.crossSubdivisions = 2;
    road.thickness = 0.3f;
    road.Rebuild(spline);
    scene.CreateGameObject("Road")->AddComponent<MeshCollider>()->SetMesh(
        std::make_shared<const MeshData>(road.Mesh()));
}

// The player's frame on the road piece: turn toward the road, check the ground, move.
void BM_CharacterOnRoadMesh(benchmark::State& state) {
    Time::Reset();
    Scene scene;
    AddRoadMesh(scene);
    GameObject* player = scene.CreateGameObject("Player");
    player->transform().SetPosition({0.f, 0.02f, 1.f});
    auto* cc = player->AddComponent<CharacterController>();
    cc->SetRadius(0.4f);
    cc->SetCenter({0.f, 1.f, 0.f});
    scene.System<PhysicsWorld>().Step(Time::FixedDeltaTime);
    float fall = 0.f;
    float yaw = 0.f;
    for (auto _ : state) {
        yaw += 0.01f;
        player->transform().SetRotation(glm::angleAxis(0.1f * std::sin(yaw), math::Up));
        fall = cc->IsGrounded() ? 0.f : fall - 9.81f / 60.f;
        cc->Move(Vec3(0.f, fall, 8.f) / 60.f);
        if (player->transform().Position().z > LevelLength - 2.f)
            player->transform().SetPosition({0.f, 0.02f, 1.f});
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CharacterOnRoadMesh)->Unit(benchmark::kMicrosecond);

// A fixed step with 20 patrolling obstacles on the road piece: kinematic bodies whose trigger
// blocks stand on the road and slide from side to side, over its triangles every step. Argument 1
// keeps obstacles and road apart in the layer table, as the game's table does.
void BM_StepPatrolTriggersOnRoadMesh(benchmark::State& state) {
    Time::Reset();
    Scene scene;
    AddRoadMesh(scene);
    PhysicsWorld& world = scene.System<PhysicsWorld>();
    if (state.range(0) == 1) world.IgnoreLayerCollision(ObstacleLayer, 0);
    std::vector<Transform*> blocks;
    for (int i = 0; i < 20; ++i) {
        GameObject* obstacle = scene.CreateGameObject("Patrol");
        obstacle->SetLayer(ObstacleLayer);
        obstacle->transform().SetPosition({0.f, 0.f, 20.f + 25.f * static_cast<float>(i)});
        GameObject* block = AddBox(scene, {0.f, 0.6f, 0.f}, {1.2f, 1.2f, 1.2f}, ObstacleLayer, true);
        block->transform().SetParent(&obstacle->transform(), false);
        auto* body = obstacle->AddComponent<Rigidbody>();
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        blocks.push_back(&block->transform());
    }
    world.Step(Time::FixedDeltaTime);
    float t = 0.f;
    for (auto _ : state) {
        t += Time::FixedDeltaTime;
        for (Transform* block : blocks) block->SetLocalPosition({2.6f * std::sin(t), 0.6f, 0.f});
        world.Step(Time::FixedDeltaTime);
    }
    state.SetItemsProcessed(state.iterations());
}
// A fixed step with the shards of two broken gate slabs (18 convex pieces) thrown onto the road
// piece, tumbling into each other and coming to rest, thrown again every 5 s.
void BM_StepShardsOnRoadMesh(benchmark::State& state) {
    Time::Reset();
    Scene scene;
    AddRoadMesh(scene);
    std::vector<Rigidbody*> shards;
    for (int slab = 0; slab < 2; ++slab)
        for (ShardMeshes::Shard& shard : ShardMeshes::Slab({3.f, 1.5f, 0.2f}, 3, 3, 7u + slab)) {
            GameObject* piece = scene.CreateGameObject("Shard");
            piece->transform().SetPosition(shard.centre +
                                           Vec3(0.f, 1.f, 10.f + 3.f * static_cast<float>(slab)));
            auto* collider = piece->AddComponent<MeshCollider>();
            collider->SetConvex(true);
            collider->SetMesh(std::make_shared<const MeshData>(std::move(shard.mesh)));
            shards.push_back(piece->AddComponent<Rigidbody>());
            shards.back()->SetDrag(0.5f);
        }
    std::vector<Vec3> starts;
    for (Rigidbody* shard : shards) starts.push_back(shard->transform().Position());
    const auto thrown = [&] {
        for (size_t i = 0; i < shards.size(); ++i) {
            shards[i]->transform().SetPositionAndRotation(starts[i], math::Identity);
            shards[i]->SetVelocity(Vec3(0.f));
            shards[i]->SetAngularVelocity(Vec3(0.f));
            shards[i]->AddExplosionForce(6.f, starts[i] - Vec3(0.f, 0.f, 0.5f), 4.f, 0.5f,
                                         ForceMode::VelocityChange);
        }
    };
    PhysicsWorld& world = scene.System<PhysicsWorld>();
    thrown();
    int steps = 0;
    for (auto _ : state) {
        world.Step(Time::FixedDeltaTime);
        if (++steps % 250 == 0) thrown();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StepShardsOnRoadMesh)->Unit(benchmark::kMicrosecond);

// A shield layer of the shipped layered gate (its slab, its fragment holder on the project's layer
// table, the shipped burst), shattered over the road piece and built again every 5 s as a level's
// next gate would be: the game's own fragments, against the 18 hull pieces above.
void BM_StepShatteredGateLayerOnRoadMesh(benchmark::State& state) {
    Time::Reset();
    LayerCollisionMatrix::LoadProjectFile(RUNNER_CONTENT_DIR "/physics/layers.json");
    GameConfigs configs;
    configs.Initialize();
    configs.MathGateLayeredExplosionForce = 3.f;
    configs.MathGateLayeredExplosionRadius = 4.f;
    configs.MathGateLayeredExplosionUpwardModifier = 0.6f;
    Scene scene;
    AddRoadMesh(scene);
    PhysicsWorld& world = scene.System<PhysicsWorld>();
    GameObject* shield = nullptr;
    const auto shatter = [&] {
        if (shield) scene.Destroy(shield);
        scene.FlushDestroyed();
        shield = scene.CreateGameObject("Shield");
        shield->transform().SetPosition({0.f, 1.1f, 10.f});
        GameObject* layer = scene.CreateGameObject("Layer", &shield->transform());
        layer->AddComponent<MeshRenderer>()->size = {3.7f, 1.75f, 0.08f};
        scene.CreateGameObject("Layer_root", &shield->transform())->SetLayer(Layers::NameToLayer("Debris"));
        auto* slab = layer->AddComponent<MathGateLayerObject>();
        slab->Initialize(true);
        slab->DemolishFeedback();
    };
    shatter();
    int steps = 0;
    for (auto _ : state) {
        world.Step(Time::FixedDeltaTime);
        if (++steps % 250 == 0) {
            state.PauseTiming();
            shatter();
            state.ResumeTiming();
        }
    }
    scene.Clear();
    LayerCollisionMatrix::Default() = LayerCollisionMatrix();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StepShatteredGateLayerOnRoadMesh)->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_StepPatrolTriggersOnRoadMesh)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A fixed step of a level's kinematic bodies (dice in their slots, items waiting on the road): 60
// standing still with a trigger each, 4 of them turning, and one die rolling on the ground.
void BM_StepKinematicBodiesMostlyStill(benchmark::State& state) {
    Time::Reset();
    Scene scene;
    AddBox(scene, {0.f, -0.5f, 0.f}, {40.f, 1.f, 200.f}, 0, false);
    std::vector<Transform*> turning;
    for (int i = 0; i < 60; ++i) {
        GameObject* item = AddBox(scene, {static_cast<float>(i % 6) - 3.f, 1.f, 3.f * static_cast<float>(i)},
                                  {1.f, 1.f, 1.f}, ObstacleLayer, true);
        item->transform().SetRotation(glm::angleAxis(0.3f * static_cast<float>(i), math::Up));
        item->AddComponent<Rigidbody>()->SetIsKinematic(true);
        if (i % 15 == 0) turning.push_back(&item->transform());
    }
    auto* die = AddBox(scene, {0.f, 0.5f, 0.f}, {0.9f, 0.9f, 0.9f}, 0, false)->AddComponent<Rigidbody>();
    PhysicsWorld& world = scene.System<PhysicsWorld>();
    float angle = 0.f;
    int steps = 0;
    for (auto _ : state) {
        angle += 0.05f;
        for (Transform* t : turning) t->SetRotation(glm::angleAxis(angle, math::Up));
        if (++steps % 100 == 1) die->SetVelocity({1.f, 0.f, 3.f});
        world.Step(Time::FixedDeltaTime);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StepKinematicBodiesMostlyStill)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
