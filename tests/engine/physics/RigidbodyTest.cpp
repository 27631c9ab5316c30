/*
 * Drives rigid bodies through whole simulation steps and checks where they end up, how fast they
 * move and which contact events they raised. A test builds its scene with the fixture's Box,
 * Ground and Body helpers, changes the body through its setters, advances time with Step(n), then
 * reads transforms, Rigidbody getters or a ContactLog. The two optional flags of Body are gravity
 * and kinematic, in that order. Steps last 0.02 s, so a step count reads as a time: 50 steps are
 * one second. Limits are loose where contacts or friction add error, and exact where the value
 * must not change.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

// Expected velocities computed from this follow a change of the step length. The plain step counts
// and distances in the tests do not: they assume 0.02 s.
constexpr float Dt = Time::FixedDeltaTime;

// The box drops from a centre height of 3 to its rest height of 0.5. That takes about 0.71 s, some
// 36 steps, so over 60 of the 100 steps are left for stays.
TEST_F(PhysicsTest, FallingBox_LandsOnGround_CollisionEnterStayExitOnBothSides) {
    GameObject* ground = Ground();
    auto* groundLog = ground->AddComponent<ContactLog>();
    GameObject* box = Box("Box", {0.f, 3.f, 0.f}, {1.f, 1.f, 1.f});
    Body(box);
    auto* log = box->AddComponent<ContactLog>();
    Step(100);

    EXPECT_NEAR(box->transform().Position().y, 0.5f, 0.03f) << "the box rests on the ground";
    EXPECT_EQ(log->Count("CollisionEnter"), 1);
    EXPECT_GT(log->Count("CollisionStay"), 10);
    EXPECT_EQ(log->Count("Trigger"), 0);
    EXPECT_EQ(groundLog->Count("CollisionEnter"), 1);
    // One stored collision against more than ten counted stays means front() is the record of the
    // enter. This is an ASSERT because the lines below read that element.
    ASSERT_EQ(log->collisions.size(), 1u);
    const Collision& hit = log->collisions.front();
    EXPECT_EQ(hit.gameObject, ground);
    // The ground has a collider but no Rigidbody, so the other body is null while gameObject is
    // still filled in.
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_LT(hit.relativeVelocity.y, -5.f) << "falling 2.5 units gives about 7 units/s downward";
    ASSERT_FALSE(log->contactCopies.front().empty());
    for (const ContactPoint& p : log->contactCopies.front()) {
        EXPECT_NEAR(p.normal.y, 1.f, 1e-3f) << "from the ground toward the box";
        EXPECT_NEAR(p.point.y, 0.f, 0.1f);
        EXPECT_EQ(p.otherCollider->gameObject().Name(), "Ground");
    }
    ASSERT_EQ(groundLog->contactCopies.size(), 1u);
    // The ground receives the same contact mirrored: both the normal and the relative velocity
    // change sign, so each receiver sees them from its own side.
    EXPECT_NEAR(groundLog->contactCopies.front().front().normal.y, -1.f, 1e-3f);
    EXPECT_GT(groundLog->collisions.front().relativeVelocity.y, 5.f);

    // At 8 units/s upward the box rises about 1.4 units in the 10 steps and needs some 1.6 s to
    // come down again. The contact therefore ends once and cannot restart before the check.
    box->GetComponent<Rigidbody>()->SetVelocity({0.f, 8.f, 0.f});
    Step(10);
    EXPECT_EQ(log->Count("CollisionExit"), 1);
    EXPECT_EQ(groundLog->Count("CollisionExit"), 1);
}

TEST_F(PhysicsTest, KinematicBody_IgnoresGravityAndForces_SwitchesAtRunTime) {
    GameObject* box = Box("Box", {0.f, 5.f, 0.f}, {1.f, 1.f, 1.f});
    Rigidbody* rb = Body(box, true, true);
    // The impulse has to be dropped, not stored. If it were kept until the body turns dynamic, the
    // box would shoot upward and the check for falling would fail.
    rb->AddForce({0.f, 100.f, 0.f}, ForceMode::Impulse);
    Step(20);
    EXPECT_EQ(box->transform().Position(), Vec3(0.f, 5.f, 0.f));
    rb->SetIsKinematic(false);
    // In 0.4 s of free fall the box drops about 0.8 units, from 5 to roughly 4.2.
    Step(20);
    EXPECT_LT(box->transform().Position().y, 4.5f) << "dynamic now, it falls";
    // The switch comes in mid-fall, at about 3.9 units/s. That speed must not carry the body any
    // further once it is kinematic.
    rb->SetIsKinematic(true);
    const float y = box->transform().Position().y;
    Step(20);
    EXPECT_FLOAT_EQ(box->transform().Position().y, y);
}

// Pairs of two kinematic or static solids skip the narrow phase; the switch must bring the pair back.
TEST_F(PhysicsTest, KinematicBodyOnTheGround_MadeDynamic_RestsOnItAndTouchesIt) {
    Ground();
    // The box starts exactly at its rest height, so a pair that was not brought back shows up
    // clearly: in the 50 steps after the switch it would fall about 5 units through the ground.
    GameObject* box = Box("Box", {0.f, 0.5f, 0.f}, {1.f, 1.f, 1.f});
    Rigidbody* rb = Body(box, true, true);
    auto* log = box->AddComponent<ContactLog>();
    Step(20);
    EXPECT_EQ(log->Count("CollisionEnter"), 0) << "kinematic on static raises nothing";
    rb->SetIsKinematic(false);
    Step(50);
    EXPECT_NEAR(box->transform().Position().y, 0.5f, 0.03f) << "held up by the ground";
    EXPECT_EQ(log->Count("CollisionEnter"), 1);
}

TEST_F(PhysicsTest, KinematicBodyMovedByTransform_PushesADynamicBody) {
    GameObject* pusher = Box("Pusher", {-2.f, 0.5f, 0.f}, {1.f, 1.f, 1.f});
    Body(pusher, false, true);
    GameObject* box = Box("Box", {0.f, 0.5f, 0.f}, {1.f, 1.f, 1.f});
    Body(box, false);
    for (int i = 0; i < 50; ++i) {
        // The pusher moves 0.05 units before each step, 2.5 units in total, and closes the gap of
        // 1 unit after 20 moves. From then on its front face would overlap the box unless the
        // solver pushes the box ahead. With gravity off there is no floor friction to hold the box
        // back.
        pusher->transform().Translate({0.05f, 0.f, 0.f}, Space::World);
        Step();
    }
    EXPECT_GT(box->transform().Position().x, 0.5f);
}

// One row of the table further down. The name becomes part of the test name, so it must be unique
// and hold only letters, digits and underscores.
struct ForceCase {
    const char* name;
    ForceMode mode;
    float expectedVelocity;  // after one step, for a push of 10 on mass 2
};

class ForceModeTest : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, OnePushOfTen_GivesTheVelocityOfItsMode) {
    GameObject* box = Box("Box", {0.f, 0.f, 0.f}, {1.f, 1.f, 1.f});
    Rigidbody* rb = Body(box, false);
    // Mass 2 keeps the modes apart. With mass 1, Force would give the same result as Acceleration,
    // and Impulse the same as VelocityChange.
    rb->SetMass(2.f);
    rb->SetAngularDrag(0.f);
    rb->AddForce({10.f, 0.f, 0.f}, GetParam().mode);
    Step();
    EXPECT_NEAR(rb->Velocity().x, GetParam().expectedVelocity, 1e-3f);
    EXPECT_NEAR(rb->Velocity().y, 0.f, 1e-5f);
}

// With a step of 0.02 s the four results are 0.1, 0.2, 5 and 10 units/s. The first two modes act
// over the length of the step, the last two at once; Force and Impulse also divide by the mass.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{"Force", ForceMode::Force, 10.f / 2.f * Dt},
                                           ForceCase{"Acceleration", ForceMode::Acceleration, 10.f * Dt},
                                           ForceCase{"Impulse", ForceMode::Impulse, 10.f / 2.f},
                                           ForceCase{"VelocityChange", ForceMode::VelocityChange, 10.f}),
                         [](const auto& info) { return std::string(info.param.name); });

class ExplosionTest : public PhysicsTest, public ::testing::WithParamInterface<float> {};

TEST_P(ExplosionTest, PushesBodiesAway_NearerHarder_UpwardModifierLifts) {
    const float upwards = GetParam();
    struct Placed {
        Vec3 position;
        Rigidbody* body;
    };
    std::vector<Placed> bodies;
    // Three pieces lie at distances 2, 3 and 4 in different directions, inside the radius of 10.
    // The fourth, at 20, lies outside it.
    for (const Vec3& p :
         {Vec3(2.f, 0.f, 0.f), Vec3(-3.f, 0.f, 0.f), Vec3(0.f, 0.f, 4.f), Vec3(0.f, 0.f, 20.f)}) {
        GameObject* go = Box("Piece", p, {0.5f, 0.5f, 0.5f});
        bodies.push_back({p, Body(go, false)});
    }
    for (const Placed& b : bodies)
        b.body->AddExplosionForce(10.f, Vec3(0.f), 10.f, upwards, ForceMode::Impulse);
    // There is no Step between the explosion and these reads: an Impulse shows in Velocity()
    // straight away. The loop leaves out the fourth piece, which must not move.
    for (size_t i = 0; i < 3; ++i) {
        const Vec3 v = bodies[i].body->Velocity();
        // The direction is kept horizontal, so lift from the upward modifier cannot count as
        // movement away from the centre.
        const Vec3 away = math::Normalize(Vec3(bodies[i].position.x, 0.f, bodies[i].position.z));
        EXPECT_GT(glm::dot(v, away), 0.5f) << "piece " << i << " moves away from the centre";
        if (upwards > 0.f)
            EXPECT_GT(v.y, 0.2f) << "piece " << i << " is lifted";
        else
            EXPECT_NEAR(v.y, 0.f, 1e-4f) << "piece " << i << " stays level";
    }
    EXPECT_GT(glm::length(bodies[0].body->Velocity()), glm::length(bodies[1].body->Velocity()));
    EXPECT_GT(glm::length(bodies[1].body->Velocity()), glm::length(bodies[2].body->Velocity()));
    EXPECT_EQ(bodies[3].body->Velocity(), Vec3(0.f)) << "beyond the radius nothing happens";
}

INSTANTIATE_TEST_SUITE_P(Upwards, ExplosionTest, ::testing::Values(0.f, 2.f),
                         [](const auto& info) { return std::string(info.param > 0.f ? "Lifted" : "Level"); });

TEST_F(PhysicsTest, ThrownDie_ComesToRestWithinThreeSeconds_OneFaceUp) {
    Ground();
    GameObject* die = Box("Die", {0.f, 1.5f, 0.f}, {0.6f, 0.6f, 0.6f});
    Rigidbody* rb = Body(die);
    rb->SetAngularDrag(0.1f);
    rb->SetVelocity({3.f, 2.f, 1.f});
    rb->SetAngularVelocity({6.f, 2.f, 9.f});
    Step(150);
    EXPECT_LT(glm::length(rb->Velocity()), 0.05f);
    EXPECT_LT(glm::length(rb->AngularVelocity()), 0.05f);
    // The top face: the local face normal that points highest.
    const Quat r = die->transform().Rotation();
    // Below any possible result, since the y of a rotated unit vector lies between -1 and 1. The
    // first face therefore always replaces it.
    float best = -2.f;
    for (const Vec3& n : {math::Right, math::Left, math::Up, math::Down, math::Forward, math::Back})
        best = std::max(best, (r * n).y);
    // The value is the cosine of the tilt, so 0.999 allows about 2.6 degrees. A die balanced on an
    // edge would give about 0.71.
    EXPECT_GT(best, 0.999f) << "the die lies flat with one face up";
    EXPECT_NEAR(die->transform().Position().y, 0.3f, 0.02f);
}

TEST_F(PhysicsTest, BodyAddedAndRemovedAtRunTime) {
    Ground();
    GameObject* box = Box("Box", {0.f, 3.f, 0.f}, {1.f, 1.f, 1.f});
    Step(10);
    EXPECT_EQ(box->transform().Position().y, 3.f) << "a collider alone does not fall";
    // The body is added after its collider and has to take over the one already on the object,
    // which the next check confirms.
    Rigidbody* rb = Body(box);
    EXPECT_EQ(box->GetComponent<BoxCollider>()->AttachedRigidbody(), rb);
    EXPECT_EQ(World().BodyCount(), 1u);
    // After half a second the box has fallen about 1.3 units and is still well above the ground,
    // so the body is destroyed in mid-air.
    Step(25);
    const float y = box->transform().Position().y;
    EXPECT_LT(y, 3.f);
    scene.Destroy(rb);
    Step(25);
    EXPECT_EQ(World().BodyCount(), 0u);
    EXPECT_EQ(box->GetComponent<BoxCollider>()->AttachedRigidbody(), nullptr);
    // At about 5 units/s one more step would move the box 0.1 units. The tolerance allows for
    // that, but not for a fall that goes on.
    EXPECT_NEAR(box->transform().Position().y, y, 0.2f) << "without its body the collider stays put";
    RaycastHit hit;
    // The ray comes from above and must meet the box before the ground, so the collider has to be
    // back in the world's queries without its body.
    EXPECT_TRUE(World().Raycast(Ray({0.f, 10.f, 0.f}, {0.f, -1.f, 0.f}), hit, 20.f));
    EXPECT_EQ(hit.collider->gameObject().Name(), "Box");
}

TEST_F(PhysicsTest, NonFiniteInput_IsRefusedAndLeavesTheBodyAlone) {
    GameObject* box = Box("Box", {0.f, 0.f, 0.f}, {1.f, 1.f, 1.f});
    Rigidbody* rb = Body(box, false);
    // A known state to compare with: any refused call that still had an effect would disturb this
    // steady drift.
    rb->SetVelocity({1.f, 0.f, 0.f});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The lambdas capture by reference and run in the loop below, while rb, box, nan and inf are
    // still in scope.
    const std::vector<std::pair<const char*, std::function<void()>>> refused = {
        {"force",
         [&] {
             rb->AddForce({nan, 0.f, 0.f});
         }},
        {"impulse",
         [&] {
             rb->AddForce({0.f, inf, 0.f}, ForceMode::Impulse);
         }},
        {"torque",
         [&] {
             rb->AddTorque({nan, 0.f, 0.f});
         }},
        {"force at position",
         [&] {
             // The force itself is valid here and only the point is not, so both arguments have to
             // be checked.
             rb->AddForceAtPosition({1.f, 0.f, 0.f}, {nan, 0.f, 0.f});
         }},
        {"explosion", [&] { rb->AddExplosionForce(nan, Vec3(0.f), 5.f); }},
        {"explosion radius", [&] { rb->AddExplosionForce(5.f, Vec3(0.f), -1.f); }},
        {"velocity",
         [&] {
             rb->SetVelocity({nan, 0.f, 0.f});
         }},
        {"angular velocity",
         [&] {
             rb->SetAngularVelocity({inf, 0.f, 0.f});
         }},
        {"mass", [&] { rb->SetMass(nan); }},
        {"zero mass", [&] { rb->SetMass(0.f); }},
        {"drag", [&] { rb->SetDrag(-1.f); }},
        {"sleep thresholds", [&] { rb->SetSleepThresholds(nan, 1.f); }},
        {"negative sleep threshold", [&] { rb->SetSleepThresholds(1.f, -1.f); }},
        {"sleep delay", [&] { rb->SetSleepDelay(nan); }},
        {"no sleep delay", [&] { rb->SetSleepDelay(0.f); }},
        {"sleep delay over the default", [&] { rb->SetSleepDelay(3.f); }},
        {"centre of mass",
         [&] {
             rb->SetCenterOfMass({nan, 0.f, 0.f});
         }},
        {"box size",
         [&] {
             box->GetComponent<BoxCollider>()->SetSize({nan, 1.f, 1.f});
         }},
        {"negative box size",
         [&] {
             box->GetComponent<BoxCollider>()->SetSize({-1.f, 1.f, 1.f});
         }},
        {"gravity",
         [&] {
             World().SetGravity({0.f, nan, 0.f});
         }},
        {"position",
         [&] {
             box->transform().SetPosition({nan, 0.f, 0.f});
         }},
    };
    for (const auto& [name, action] : refused) {
        // The error list grows from case to case, so each action is measured against the count
        // just before it. One bad call must log one error, not several.
        const size_t before = errors.size();
        action();
        EXPECT_EQ(errors.size(), before + 1) << name << " must be refused with one logged error";
    }
    // Stepping gives a bad value that was stored but not yet applied the chance to reach the
    // velocity or position. At 1 unit/s, 10 steps move the box 0.2 units.
    Step(10);
    EXPECT_NEAR(rb->Velocity().x, 1.f, 1e-4f);
    EXPECT_EQ(rb->Mass(), 1.f);
    EXPECT_EQ(rb->SleepAngularSpeed(), Rigidbody::DefaultSleepAngularSpeed);
    EXPECT_EQ(rb->SleepDelay(), Rigidbody::DefaultSleepDelay);
    EXPECT_EQ(box->GetComponent<BoxCollider>()->Size(), Vec3(1.f));
    EXPECT_TRUE(math::IsFinite(box->transform().Position()));
    EXPECT_NEAR(box->transform().Position().x, 0.2f, 1e-3f);
    EXPECT_EQ(World().Gravity(), Vec3(0.f, -9.81f, 0.f));
}

TEST_F(PhysicsTest, RestingBody_FallsAsleep_AndWakesWhenPushed) {
    Ground();
    GameObject* box = Box("Box", {0.f, 0.5f, 0.f}, {1.f, 1.f, 1.f});
    Rigidbody* rb = Body(box);
    Step(200);
    EXPECT_TRUE(rb->IsSleeping());
    rb->AddForce({0.f, 0.f, 5.f}, ForceMode::VelocityChange);
    // The push itself must wake the body; no step has run since.
    EXPECT_FALSE(rb->IsSleeping());
    Step(5);
    EXPECT_GT(box->transform().Position().z, 0.1f);
}

TEST_F(PhysicsTest, SlowBody_SleepsAfterItsDelayUnderItsOwnThresholds_WhichAKinematicSwitchKeeps) {
    // Drifting at 1 unit/s in zero gravity: above the default linear threshold, under a raised one.
    struct Case {
        const char* name;
        bool raised;
        float delay;
        int steps;
        bool asleep;
    };
    // The step counts lie on both sides of each delay: 0.5 s is 25 steps, tested at 20 and 30,
    // while the default is tested at 90 and 150.
    const std::vector<Case> cases = {
        {"default thresholds", false, Rigidbody::DefaultSleepDelay, 150, false},
        {"raised, before the default delay", true, Rigidbody::DefaultSleepDelay, 90, false},
        {"raised, after the default delay", true, Rigidbody::DefaultSleepDelay, 150, true},
        {"raised, before a short delay", true, 0.5f, 20, false},
        {"raised, after a short delay", true, 0.5f, 30, true},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        // The body starts out kinematic so that its thresholds and delay are set before the switch
        // to dynamic and have to survive it. Bodies of earlier cases stay in the scene and keep
        // being stepped, hence the spacing of 5 units along x.
        Rigidbody* rb =
            Body(Box(c.name, {5.f * static_cast<float>(i), 0.f, 0.f}, {1.f, 1.f, 1.f}), false, true);
        if (c.raised) rb->SetSleepThresholds(1.5f, 2.f);
        rb->SetSleepDelay(c.delay);
        rb->SetIsKinematic(false);
        rb->SetVelocity({0.f, 0.f, 1.f});
        Step(c.steps);
        EXPECT_EQ(rb->IsSleeping(), c.asleep) << c.name;
    }
}

TEST_F(PhysicsTest, Drag_SlowsABody) {
    GameObject* a = Box("A", {0.f, 0.f, 0.f}, {1.f, 1.f, 1.f});
    GameObject* b = Box("B", {0.f, 0.f, 5.f}, {1.f, 1.f, 1.f});
    Rigidbody* free = Body(a, false);
    Rigidbody* dragged = Body(b, false);
    // A drag of 2 multiplies the speed by 0.96 in each step, so 4 units/s drop to about 0.52 after
    // 50 steps.
    dragged->SetDrag(2.f);
    free->SetVelocity({4.f, 0.f, 0.f});
    dragged->SetVelocity({4.f, 0.f, 0.f});
    Step(50);
    EXPECT_NEAR(free->Velocity().x, 4.f, 1e-4f);
    // v x (1 - 2 dt) per step for 1 s.
    EXPECT_NEAR(dragged->Velocity().x, 4.f * std::pow(1.f - 2.f * Dt, 50.f), 0.05f);
}

TEST_F(PhysicsTest, CenterOfMass_FollowsTheColliders_UnlessSet) {
    GameObject* go = scene.CreateGameObject("Body");
    go->transform().SetPosition({1.f, 2.f, 3.f});
    // The box sits 1 unit above the object's origin. The centre of mass follows it to local y = 1,
    // which is world y = 2 + 1 = 3.
    go->AddComponent<BoxCollider>()->SetCenter({0.f, 1.f, 0.f});
    Rigidbody* rb = Body(go, false);
    EXPECT_NEAR(rb->CenterOfMass().y, 1.f, 1e-5f);
    EXPECT_NEAR(rb->WorldCenterOfMass().y, 3.f, 1e-5f);
    rb->SetCenterOfMass({0.f, 0.f, 0.f});
    EXPECT_EQ(rb->WorldCenterOfMass(), Vec3(1.f, 2.f, 3.f));
    // As a velocity change the torque gives 1 rad/s whatever the inertia is. In 25 steps that
    // turns the body by up to 0.5 rad, moving the box centre from x = 1 to about 0.52. Had the
    // centre of mass stayed in the box, the origin would have moved instead.
    rb->AddTorque({0.f, 0.f, 1.f}, ForceMode::VelocityChange);
    Step(25);
    // Turning about its origin, the offset box swings round it.
    EXPECT_NEAR(go->transform().Position().x, 1.f, 1e-3f);
    EXPECT_LT(go->GetComponent<BoxCollider>()->WorldBounds().center.x, 0.8f);
}

}  // namespace
}  // namespace physics_test
