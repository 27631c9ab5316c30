/*
 * Drives particle systems through simulated frames and checks how they emit, move, stop, draw and
 * load from templates. Tests set fields on a fresh component, then either call Emit for particles
 * at once or let RunFrames advance the clock and tick the scene, and finally read the particle
 * count, the particles or the submitted draws. The clock is global, so the fixture resets it
 * around each test. Time moves in whole frames, so run lengths are chosen to end clearly before or
 * after the event in question.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "RenderFxTestSupport.h"
#include "engine/core/TemplateLibrary.h"
#include "engine/render/BasicIcons.h"
#include "engine/render/ParticleSystem.h"

namespace engine {
namespace {

using test::RunFrames;

class ParticleSystemTest : public ::testing::Test {
protected:
    // The reset on both sides keeps elapsed time and a changed time scale, such as the 0 set by
    // the pause test, from reaching another test.
    void SetUp() override { Time::Reset(); }
    void TearDown() override { Time::Reset(); }

    // A one-shot system that emits nothing by itself; particles live long and do not move.
    ParticleSystem* Make(const char* name = "Effect", Transform* parent = nullptr) {
        GameObject* go = scene.CreateGameObject(name, parent);
        auto* ps = go->AddComponent<ParticleSystem>();
        // A fixed seed makes values drawn from ranges the same on every run.
        ps->seed = 11;
        ps->looping = false;
        ps->duration = 1.f;
        ps->rateOverTime = 0.f;
        // Outlives the runs in these tests, so unless a test shortens it the particle count equals
        // everything emitted so far.
        ps->startLifetime = 100.f;
        ps->startSpeed = 0.f;
        return ps;
    }

    Scene scene;
};

TEST_F(ParticleSystemTest, BurstEmitsItsCountAndAllDieByTheLongestLifetime) {
    ParticleSystem* ps = Make();
    // The burst's values are time, count, cycles and interval: here 30 particles at time 0, in a
    // single cycle.
    ps->bursts = {ParticleBurst{0.f, FloatRange(30.f), 1, 0.1f}};
    ps->startLifetime = FloatRange(0.5f, 1.f);
    RunFrames(scene, 1.f / 60.f);
    EXPECT_EQ(ps->ParticleCount(), 30);
    EXPECT_TRUE(ps->IsAlive());
    // Brings the total to 28 frames, about 0.47 s, just short of the shortest lifetime of 0.5 s.
    RunFrames(scene, 0.45f);
    EXPECT_EQ(ps->ParticleCount(), 30) << "none dies before the shortest lifetime";
    // Now about 1.07 s have passed, beyond both the longest lifetime and the 1 s duration; IsAlive
    // needs both to be over before it turns false.
    RunFrames(scene, 0.6f);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsAlive()) << "a finished one-shot with no particles is dead";
}

TEST_F(ParticleSystemTest, RateOverTimeEmitsRateTimesSeconds) {
    struct Case {
        float rate, seconds, step;
        int expected;
    };
    // The steps give fractions of a particle per frame, which must carry over. At 7/s and 0.25 s
    // each frame is worth 1.75, so four frames make 7, while dropping the fractions would give 4.
    const Case cases[] = {{10.f, 2.f, 1.f / 60.f, 20},
                          {100.f, 0.5f, 1.f / 30.f, 50},
                          {7.f, 1.f, 0.25f, 7},
                          {0.f, 1.f, 1.f / 60.f, 0}};
    for (const Case& c : cases) {
        Time::Reset();
        ParticleSystem* ps = Make();
        ps->looping = true;
        ps->rateOverTime = c.rate;
        RunFrames(scene, c.seconds, c.step);
        // One particle of slack, because rounding in the summed frame times can push the last one
        // across the end of the run.
        EXPECT_NEAR(ps->ParticleCount(), c.expected, 1) << c.rate << "/s over " << c.seconds << " s";
        // The scene is shared by all cases, so the finished system is removed before the next one
        // is ticked.
        scene.DestroyImmediate(&ps->gameObject());
    }
}

TEST_F(ParticleSystemTest, OneShotStopsEmittingAtTheEndOfItsDuration) {
    ParticleSystem* ps = Make();
    ps->rateOverTime = 20.f;
    // Runs two seconds past the duration; 20/s for the first second gives 20, and none of those
    // has died by the end.
    RunFrames(scene, 3.f);
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_NEAR(ps->ParticleCount(), 20, 1) << "only the first second emits";
}

TEST_F(ParticleSystemTest, LoopingRepeatsBurstsEveryLoop) {
    ParticleSystem* ps = Make();
    ps->looping = true;
    ps->bursts = {ParticleBurst{0.5f, FloatRange(10.f), 1, 0.1f},
                  ParticleBurst{0.f, FloatRange(1.f), 3, 0.2f}};
    // Ends between the fourth loop's first single at 3.0 s and its second at 3.2 s, which is why
    // the sum below has just one extra particle: 30 + 9 + 1 = 40.
    RunFrames(scene, 3.1f);
    // Bursts at 0.5, 1.5, 2.5; triples at 0, 0.2, 0.4 in each loop, and the fourth loop's first.
    EXPECT_EQ(ps->ParticleCount(), 3 * 10 + 3 * 3 + 1);
    EXPECT_TRUE(ps->IsPlaying());
}

TEST_F(ParticleSystemTest, StartDelayPostponesEmission) {
    ParticleSystem* ps = Make();
    ps->startDelay = 0.5f;
    ps->bursts = {ParticleBurst{0.f, FloatRange(5.f), 1, 0.1f}};
    // The system has been playing since it was added, before the delay was set, so it is stopped
    // and started again to begin with the delay.
    ps->Stop();
    ps->Play();
    RunFrames(scene, 0.4f);
    EXPECT_EQ(ps->ParticleCount(), 0);
    // Reaches 0.6 s in total, past the 0.5 s delay, so the burst at time 0 of the system's own
    // clock has now fired.
    RunFrames(scene, 0.2f);
    EXPECT_EQ(ps->ParticleCount(), 5);
}

TEST_F(ParticleSystemTest, MaxParticlesBoundsThePoolAndEmitRespectsIt) {
    ParticleSystem* ps = Make();
    ps->maxParticles = 20;
    // Asks for 50 with room for 20; the surplus is dropped, and the Emit below finds the pool full
    // and adds nothing.
    ps->bursts = {ParticleBurst{0.f, FloatRange(50.f), 1, 0.1f}};
    RunFrames(scene, 0.1f);
    EXPECT_EQ(ps->ParticleCount(), 20);
    ps->Emit(5);
    EXPECT_EQ(ps->ParticleCount(), 20);
    ps->Clear();
    EXPECT_EQ(ps->ParticleCount(), 0);
    ps->Stop();
    ps->Emit(7);
    EXPECT_EQ(ps->ParticleCount(), 7) << "Emit works on a stopped system";

    support::LogLines capture;
    // Seven particles are alive at this point, yet the count must fall to 0: a negative bound is
    // reported and empties the pool as well as refusing new particles.
    ps->maxParticles = -3;
    ps->Emit(1);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "maxParticles"));
}

TEST_F(ParticleSystemTest, StopActionRunsOnceEverythingIsDead) {
    const ParticleStopAction actions[] = {ParticleStopAction::Destroy, ParticleStopAction::Disable,
                                          ParticleStopAction::None};
    for (const ParticleStopAction action : actions) {
        Time::Reset();
        ParticleSystem* ps = Make();
        ps->stopAction = action;
        // Particles die at about 0.5 s but the duration lasts 1 s, so the check at 0.9 s sees a
        // system with no particles that must not run its stop action yet.
        ps->startLifetime = 0.5f;
        ps->bursts = {ParticleBurst{0.f, FloatRange(3.f), 1, 0.1f}};
        // With Destroy the object disappears during the run, so its fate is read through the
        // handle; the raw component pointer is used afterwards only in the None case, where the
        // object still stands.
        Handle<GameObject> object(&ps->gameObject());
        RunFrames(scene, 0.9f);
        EXPECT_TRUE(object.Alive() && object->ActiveSelf()) << "still emitting until the duration ends";
        RunFrames(scene, 0.2f);
        switch (action) {
            case ParticleStopAction::Destroy:
                EXPECT_FALSE(object) << "destroyed at the end of the frame";
                break;
            case ParticleStopAction::Disable:
                ASSERT_TRUE(object);
                EXPECT_FALSE(object->ActiveSelf());
                break;
            case ParticleStopAction::None:
                ASSERT_TRUE(object);
                EXPECT_TRUE(object->ActiveSelf());
                EXPECT_FALSE(ps->IsAlive());
                break;
        }
        // Disable and None leave the object behind, and it would otherwise stay in the scene for
        // the next action.
        if (object) scene.DestroyImmediate(object.Get());
    }
}

TEST_F(ParticleSystemTest, ChildSystemsPlayStopClearWithTheParentAndKeepItAlive) {
    ParticleSystem* root = Make("Root");
    ParticleSystem* child = Make("Sparks", &root->transform());
    ParticleSystem* grandchild = Make("Glow", &child->transform());
    for (ParticleSystem* ps : {root, child, grandchild}) {
        // Each system is stopped on its own, so that the single Play on the root below has to be
        // what starts the child and the grandchild.
        ps->Stop(false);
        ps->rateOverTime = 10.f;
    }
    root->stopAction = ParticleStopAction::Destroy;
    // The child's particles last 3 s against 0.2 s for the others, so after the stop they alone
    // remain to hold the root back.
    child->startLifetime = 3.f;
    root->startLifetime = 0.2f;
    grandchild->startLifetime = 0.2f;
    Handle<GameObject> object(&root->gameObject());

    root->Play();
    EXPECT_TRUE(child->IsPlaying());
    EXPECT_TRUE(grandchild->IsPlaying());
    RunFrames(scene, 0.5f);
    EXPECT_GT(grandchild->ParticleCount(), 0);

    root->Stop();
    EXPECT_FALSE(grandchild->IsPlaying());
    EXPECT_TRUE(root->IsAlive()) << "children's particles keep the effect alive";
    // At 1.5 s the root's and grandchild's particles are long gone, while those the child emitted
    // in the first 0.5 s live until 3 s or later.
    RunFrames(scene, 1.f);
    EXPECT_EQ(root->ParticleCount(), 0);
    EXPECT_TRUE(object) << "the child's long-lived particles hold off the stop action";

    root->Clear();
    EXPECT_EQ(child->ParticleCount(), 0);
    // Clear took away the last particles in the hierarchy, and one more frame lets the root notice
    // this and carry out its Destroy action.
    RunFrames(scene, 1.f / 60.f);
    EXPECT_FALSE(object);
}

TEST_F(ParticleSystemTest, PlayOnAwakeRestartsWhenReenabled) {
    ParticleSystem* ps = Make();
    ps->bursts = {ParticleBurst{0.f, FloatRange(4.f), 1, 0.1f}};
    RunFrames(scene, 1.5f);
    EXPECT_FALSE(ps->IsPlaying());
    ps->gameObject().SetActive(false);
    ps->gameObject().SetActive(true);
    EXPECT_TRUE(ps->IsPlaying());
    RunFrames(scene, 0.1f);
    // Four old particles plus four from the new run: turning the object off and on restarts
    // emission but does not clear what was alive.
    EXPECT_EQ(ps->ParticleCount(), 8);
}

TEST_F(ParticleSystemTest, UnscaledTimeRunsWhileTheGameIsPaused) {
    ParticleSystem* game = Make("Game");
    ParticleSystem* ui = Make("Ui");
    for (ParticleSystem* ps : {game, ui}) ps->rateOverTime = 30.f;
    ui->useUnscaledTime = true;
    // A scale of 0 stops game time while unscaled time goes on, so only the second system gets its
    // 0.5 s x 30/s = 15 particles.
    Time::SetTimeScale(0.f);
    RunFrames(scene, 0.5f);
    EXPECT_EQ(game->ParticleCount(), 0);
    EXPECT_NEAR(ui->ParticleCount(), 15, 1);
}

TEST_F(ParticleSystemTest, RateOverDistanceLaysParticlesAlongTheEmittersPath) {
    ParticleSystem* ps = Make();
    ps->rateOverDistance = 4.f;
    // In world space particles stay where they were born, so their positions record the path; in
    // local space they would travel with the emitter.
    ps->simulationSpace = ParticleSpace::World;
    ps->shape = ParticleShape::Point;
    RunFrames(scene, 1.f / 60.f);
    EXPECT_EQ(ps->ParticleCount(), 0) << "standing still emits nothing";
    // Ten moves of 0.5 cover 5 units, and 4 particles per unit make 20, two in each frame.
    for (int i = 1; i <= 10; ++i) {
        ps->transform().SetPosition(Vec3(0.5f * float(i), 0.f, 0.f));
        RunFrames(scene, 1.f / 60.f);
    }
    ASSERT_NEAR(ps->ParticleCount(), 20, 1);
    float lo = 100.f, hi = -100.f;
    for (const ParticleSystem::Particle& p : ps->Particles()) {
        lo = std::min(lo, p.position.x);
        hi = std::max(hi, p.position.x);
    }
    // The first move goes from 0 to 0.5, so a particle below 0.5 shows that the stretch between
    // two frame positions is filled too.
    EXPECT_LT(lo, 0.5f);
    EXPECT_GT(hi, 4.5f);
    // Spread evenly: no clumps at the frame positions.
    std::vector<float> xs;
    for (const ParticleSystem::Particle& p : ps->Particles()) xs.push_back(p.position.x);
    std::sort(xs.begin(), xs.end());
    // Neighbours are 1 / 4 = 0.25 apart. Emitting both of a frame's particles at the emitter's
    // current position would give gaps of 0 and 0.5 instead.
    for (size_t i = 1; i < xs.size(); ++i) EXPECT_NEAR(xs[i] - xs[i - 1], 0.25f, 0.02f);
}

TEST_F(ParticleSystemTest, LocalParticlesFollowTheEmitterWorldOnesStay) {
    ParticleSystem* local = Make("Local");
    ParticleSystem* world = Make("World");
    world->simulationSpace = ParticleSpace::World;
    for (ParticleSystem* ps : {local, world}) {
        ps->shape = ParticleShape::Point;
        // Emission comes before the move: both particles are born at the origin, and only the
        // local one is carried along to x = 3.
        ps->Emit(1);
        ps->transform().SetPosition(Vec3(3.f, 0.f, 0.f));
    }
    RunFrames(scene, 1.f / 60.f);
    EXPECT_NEAR(local->WorldBounds().center.x, 3.f, 1e-4f);
    EXPECT_NEAR(world->WorldBounds().center.x, 0.f, 1e-4f);
}

TEST_F(ParticleSystemTest, GravityAndDragShapeTheMotion) {
    ParticleSystem* ps = Make();
    ps->shape = ParticleShape::Point;
    ps->gravityModifier = 1.f;
    ps->Emit(1);
    // Fifty steps of 0.02 s add up to one second of gravity, hence a downward speed of 9.81.
    RunFrames(scene, 1.f, 0.02f);
    ASSERT_EQ(ps->ParticleCount(), 1);
    EXPECT_NEAR(ps->Particles()[0].velocity.y, -9.81f, 0.05f);

    ps->Clear();
    // Gravity is switched off so that drag alone can change the speed, which would otherwise stay
    // at 10.
    ps->gravityModifier = 0.f;
    ps->drag = 2.f;
    ps->startSpeed = 10.f;
    ps->Emit(1);
    RunFrames(scene, 1.f, 0.02f);
    EXPECT_LT(glm::length(ps->Particles()[0].velocity), 2.f) << "drag brakes a fast particle";
}

TEST_F(ParticleSystemTest, ShapesPlaceAndAimParticles) {
    struct Case {
        ParticleShape shape;
        bool shell;
        const char* what;
    };
    const Case cases[] = {
        {ParticleShape::Point, false, "point"},    {ParticleShape::Sphere, true, "sphere shell"},
        {ParticleShape::Sphere, false, "sphere"},  {ParticleShape::Hemisphere, false, "hemisphere"},
        {ParticleShape::Cone, false, "cone"},      {ParticleShape::Box, false, "box"},
        {ParticleShape::Box, true, "box surface"}, {ParticleShape::Circle, true, "circle rim"}};
    for (const Case& c : cases) {
        ParticleSystem* ps = Make(c.what);
        ps->shape = c.shape;
        ps->emitFromShell = c.shell;
        ps->shapeRadius = 2.f;
        ps->shapeAngle = 30.f;
        ps->shapeBoxSize = Vec3(2.f, 4.f, 6.f);
        ps->startSpeed = 1.f;
        // No frame is run after this, so the particles still have the position and velocity they
        // were born with.
        ps->Emit(200);
        for (const ParticleSystem::Particle& p : ps->Particles()) {
            const Vec3 pos = p.position, dir = p.velocity;
            // With a start speed of 1 the velocity is also the unit direction, and the checks
            // below use it as such.
            ASSERT_NEAR(glm::length(dir), 1.f, 1e-4f) << c.what;
            switch (c.shape) {
                case ParticleShape::Point:
                    ASSERT_EQ(pos, Vec3(0.f)) << c.what;
                    break;
                case ParticleShape::Sphere:
                    if (c.shell) {
                        ASSERT_NEAR(glm::length(pos), 2.f, 1e-4f) << c.what;
                    }
                    ASSERT_LE(glm::length(pos), 2.f + 1e-4f) << c.what;
                    // Position and velocity point the same way when the dot product of their unit
                    // vectors is 1.
                    ASSERT_NEAR(glm::dot(glm::normalize(pos), dir), 1.f, 1e-3f)
                        << "sphere particles fly outwards";
                    break;
                case ParticleShape::Hemisphere:
                    ASSERT_GE(dir.y, 0.f) << c.what;
                    break;
                case ParticleShape::Cone:
                    // Cone particles start on the base plane y = 0 and may lean at most the shape
                    // angle of 30 degrees from straight up.
                    ASSERT_NEAR(pos.y, 0.f, 1e-5f);
                    ASSERT_LE(math::Angle(dir, math::Up), 30.f + 1e-2f) << "inside the cone";
                    break;
                case ParticleShape::Box: {
                    // The half sizes of the 2 x 4 x 6 box are subtracted, so the largest component
                    // is negative inside and 0 on a face. For example (1, 0.5, -2) gives (0, -1.5,
                    // -1) and lies on the x face.
                    const Vec3 excess = glm::abs(pos) - Vec3(1.f, 2.f, 3.f);
                    ASSERT_LE(std::max({excess.x, excess.y, excess.z}), 1e-4f) << c.what;
                    if (c.shell) {
                        ASSERT_NEAR(std::max({excess.x, excess.y, excess.z}), 0.f, 1e-4f) << "on a face";
                    }
                    ASSERT_EQ(dir, math::Up);
                    break;
                }
                case ParticleShape::Circle:
                    ASSERT_NEAR(pos.y, 0.f, 1e-6f);
                    ASSERT_NEAR(glm::length(pos), 2.f, 1e-4f);
                    ASSERT_NEAR(dir.y, 0.f, 1e-6f);
                    break;
            }
        }
    }
}

TEST_F(ParticleSystemTest, SeedMakesEmissionRepeatable) {
    ParticleSystem* a = Make("A");
    ParticleSystem* b = Make("B");
    for (ParticleSystem* ps : {a, b}) {
        ps->shape = ParticleShape::Sphere;
        // Both systems have the seed from Make; with a speed range as well as a random direction,
        // equal velocities require the same draws in the same order.
        ps->startSpeed = FloatRange(1.f, 5.f);
        ps->Emit(10);
    }
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(a->Particles()[size_t(i)].velocity, b->Particles()[size_t(i)].velocity);
}

TEST_F(ParticleSystemTest, SubmitsOneCameraFacingQuadPerVisibleParticle) {
    ParticleSystem* ps = Make();
    ps->shape = ParticleShape::Point;
    ps->startSize = 2.f;
    ps->startLifetime = 1.f;
    ps->startColor = Color(1.f, 0.f, 0.f, 1.f);
    ps->colorOverLifetime = Gradient::Blend(Color::White(), Color(1.f, 1.f, 1.f, 0.f));
    ps->sizeOverLifetime = AnimationCurve::Linear(0.f, 1.f, 1.f, 0.f);
    ps->blend = BlendMode::Additive;
    ps->sortingOrder = 5;
    ps->Emit(3);
    // Stops at half of the 1 s lifetime, where the size curve gives 2 x 0.5 = 1 and the gradient
    // gives an alpha of 0.5.
    RunFrames(scene, 0.5f, 0.05f);

    RenderQueue queue = test::QueueLookingAt(Vec3(0.f, 0.f, -10.f));
    ps->Submit(queue);
    ASSERT_EQ(queue.DynamicDraws().size(), 1u);
    const DynamicDraw& draw = queue.DynamicDraws()[0];
    // All three particles share one draw, each as two triangles of three vertices.
    EXPECT_EQ(draw.count, 3u * 6u);
    EXPECT_EQ(draw.texture, BasicIcons::Region(BasicIcons::SoftDot).texture.get());
    EXPECT_EQ(draw.blend, BlendMode::Additive);
    EXPECT_EQ(draw.order, 5);
    const auto& v = queue.DynamicVertices();
    // Half-way through life: half the size (a 1 x 1 quad), half the alpha, facing the camera (all
    // corners at the particle's depth).
    const Vec3 extent = glm::abs(v[0].position - v[2].position);
    EXPECT_NEAR(extent.x, 1.f, 1e-3f);
    EXPECT_NEAR(extent.y, 1.f, 1e-3f);
    EXPECT_NEAR(extent.z, 0.f, 1e-5f);
    EXPECT_NEAR(v[0].color.a, 0.5f, 1e-3f);
    // The start colour is multiplied by the gradient: its green of 0 stays 0 although the gradient
    // is white.
    EXPECT_EQ(v[0].color.g, 0.f);

    // The camera stands at the same place but looks the other way, so the particles are behind it.
    RenderQueue behind = test::QueueLookingAt(Vec3(0.f, 0.f, -10.f), Vec3(0.f, 0.f, -20.f));
    ps->Submit(behind);
    EXPECT_TRUE(behind.DynamicDraws().empty()) << "culled outside the view";
}

TEST_F(ParticleSystemTest, TemplateSetsEveryKindOfField) {
    test::RegisterRenderClassesOnce();
    support::LogLines capture;
    // The directory does not need to exist, because the template is added from memory.
    TemplateLibrary library("/nonexistent");
    library.Add("fx/Coins", nlohmann::json::parse(R"({
        "name": "Coins",
        "components": [{"type": "engine.ParticleSystem", "looping": false, "rateOverTime": 0,
            "bursts": [{"time": 0, "count": [8, 12], "cycles": 2, "interval": 0.05}],
            "startLifetime": [0.5, 1], "startSpeed": 4, "startColor": "#FFD23F", "shape": 1,
            "simulationSpace": 1, "stopAction": 2, "icon": "coin",
            "colorOverLifetime": [[0, "#FFFFFF"], [0.8, "#FFFFFF"], [1, "#FFFFFF00"]],
            "sizeOverLifetime": [[0, 0.5], [0.2, 1], [1, 0]]}]
    })"));
    GameObject* go = library.Instantiate("fx/Coins", scene);
    ASSERT_NE(go, nullptr);
    auto* ps = go->GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(capture.Count(LogLevel::Error), 0u) << capture.Text(LogLevel::Error);
    EXPECT_FALSE(ps->looping);
    ASSERT_EQ(ps->bursts.size(), 1u);
    EXPECT_EQ(ps->bursts[0].count, FloatRange(8.f, 12.f));
    EXPECT_EQ(ps->startLifetime, FloatRange(0.5f, 1.f));
    EXPECT_EQ(ps->startSpeed, FloatRange(4.f));
    // Templates store enum values as numbers, 1 for Sphere here and 2 for Destroy below, so
    // renumbering an enum changes what existing templates mean.
    EXPECT_EQ(ps->shape, ParticleShape::Sphere);
    EXPECT_EQ(ps->stopAction, ParticleStopAction::Destroy);
    // Alpha falls from 1 at 0.8 to 0 at 1, so 0.9 lies half-way.
    EXPECT_NEAR(ps->colorOverLifetime.Evaluate(0.9f).a, 0.5f, 1e-4f);
    EXPECT_NEAR(ps->sizeOverLifetime.Evaluate(0.2f), 1.f, 1e-4f);
    RunFrames(scene, 0.1f);
    // Both cycles, 0.05 s apart, fit into the 0.1 s run with 8 to 12 particles each, and none has
    // reached the minimum lifetime of 0.5 s.
    EXPECT_GE(ps->ParticleCount(), 16);
    EXPECT_LE(ps->ParticleCount(), 24);
}

TEST_F(ParticleSystemTest, BadTemplateValuesAreReportedAndKeepTheirDefaults) {
    test::RegisterRenderClassesOnce();
    support::LogLines capture;
    TemplateLibrary library("/nonexistent");
    library.Add("fx/Bad", nlohmann::json::parse(R"({
        "name": "Bad",
        "components": [{"type": "engine.ParticleSystem", "startSpeed": [1, "fast"],
            "colorOverLifetime": [[1, "#FFFFFF"], [0, "#000000"]], "startSize": {"min": 1}}]
    })"));
    GameObject* go = library.Instantiate("fx/Bad", scene);
    ASSERT_NE(go, nullptr) << "bad values of fields that read themselves leave the object standing";
    auto* ps = go->GetComponent<ParticleSystem>();
    // These are the component's own defaults, so a change to a default there has to be repeated
    // here.
    EXPECT_EQ(ps->startSpeed, FloatRange(5.f));
    EXPECT_EQ(ps->startSize, FloatRange(1.f));
    EXPECT_EQ(ps->colorOverLifetime.Evaluate(0.5f), Color::White());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "startSpeed"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "startSize"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "times must not decrease"));
}

TEST_F(ParticleSystemTest, UnknownIconIsReportedOnceAndDrawsTheSoftDot) {
    support::LogLines capture;
    ParticleSystem* ps = Make();
    ps->icon = "unicorn";
    ps->Emit(1);
    RunFrames(scene, 1.f / 60.f);
    for (int i = 0; i < 3; ++i) {
        RenderQueue queue = test::QueueLookingAt(Vec3(0.f, 0.f, -10.f));
        ps->Submit(queue);
        ASSERT_EQ(queue.DynamicDraws().size(), 1u);
        const IconRegion dot = BasicIcons::Region(BasicIcons::SoftDot);
        EXPECT_EQ(queue.DynamicVertices()[0].uv, dot.uvMin);
    }
    // Three submits looked up the bad name, but only the first may log; otherwise the message
    // would come back every frame.
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "unicorn"));
}

}  // namespace
}  // namespace engine
