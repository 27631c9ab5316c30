/*
 * Creates tweens through the Tweens facade, steps time with Run or Frame, and reads the transforms
 * back. Where an exact value is checked part way, the ease is set to linear, so that half the
 * duration means half the distance. The later tests turn to lifetime: what ends a tween when its
 * target or linked object goes away, and which tweens a kill by target or id reaches. The last
 * test runs outside the fixture, because it needs there to be no active scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/tween/TweenFixture.h"

using namespace engine;

namespace {

// Compares one component at a time, so a failure tells which axis is off. The default tolerance
// absorbs float rounding; a tolerance of 0 demands the exact value, as the shake test does for its
// end positions.
void ExpectVec(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class TweensTest : public testsupport::TweenFixture {};

// --- Ready-made transform tweens

TEST_F(TweensTest, WorldAndLocalMovesOnAllOrOneAxis) {
    Transform& parent = MakeObject("Parent");
    parent.SetPosition({10.f, 0.f, 0.f});
    Transform& child = scene.CreateGameObject("Child", &parent)->transform();
    // Move takes a world position. The child starts at its parent's x of 10, so halfway to 12 it
    // stands at 11, and at the end its local x is 12 - 10 = 2.
    Tweens::Move(child, {12.f, 4.f, 0.f}, 1.f).SetEase(Ease::Linear);
    Run(0.5f);
    ExpectVec(child.Position(), {11.f, 2.f, 0.f});
    Run(0.5f);
    ExpectVec(child.LocalPosition(), {2.f, 4.f, 0.f});

    Transform& t = MakeObject();
    t.SetLocalPosition({0.f, 3.f, 1.f});
    Tweens::LocalMoveX(t, 5.f, 1.f).SetEase(Ease::Linear);
    // Two tweens share one local position, so each may write just its own axis. After 0.5 s z has
    // gone all the way from 1 to -1 and x half the way from 0 to 5, while y keeps its 3.
    Tweens::LocalMoveZ(t, -1.f, 0.5f).SetEase(Ease::Linear);
    Run(0.5f);
    ExpectVec(t.LocalPosition(), {2.5f, 3.f, -1.f});
    Run(0.5f);
    ExpectVec(t.LocalPosition(), {5.f, 3.f, -1.f});

    // No ease is set on these two, as just their end values are checked. MoveY must leave the
    // child's world x at 12.
    Tweens::MoveY(child, 0.f, 0.25f);
    Tweens::LocalMove(t, {0.f, 0.f, 0.f}, 0.25f);
    Run(0.25f);
    ExpectVec(child.Position(), {12.f, 0.f, 0.f});
    ExpectVec(t.LocalPosition(), {0.f, 0.f, 0.f});
}

TEST_F(TweensTest, RotateToATargetTheShortWay) {
    Transform& t = MakeObject();
    Tweens::Rotate(t, math::AngleAxis(90.f, math::Up), 1.f).SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_NEAR(math::SignedAngle(math::Forward, t.Forward(), math::Up), 45.f, 1e-3f);
    Run(0.5f);
    ExpectVec(t.Forward(), math::Right);

    Transform& parent = MakeObject("Parent");
    parent.SetRotation(math::AngleAxis(90.f, math::Up));
    Transform& child = scene.CreateGameObject("Child", &parent)->transform();
    // The local turn of -90 cancels the parent's +90, so in the world the child faces forward
    // again.
    Tweens::LocalRotate(child, math::AngleAxis(-90.f, math::Up), 0.5f);
    Run(0.5f);
    ExpectVec(child.Forward(), math::Forward);
}

TEST_F(TweensTest, RotateAddTurnsBeyondAFullTurnAboutWorldOrOwnAxis) {
    Transform& t = MakeObject();
    // The turn is given as an angle, since a target rotation can't tell 450 degrees from 90.
    // Halfway is 225 degrees, which as a signed angle reads 225 - 360 = -135; the end is one full
    // turn plus 90, facing right.
    Tweens::RotateAdd(t, math::Up, 450.f, 1.f).SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_NEAR(math::SignedAngle(math::Forward, t.Forward(), math::Up), -135.f, 1e-3f) << "225 degrees in";
    Run(0.5f);
    ExpectVec(t.Forward(), math::Right);

    // Pitched down: about the world's up the forward swings sideways; about its own up it keeps its pitch.
    const Quat pitched = math::AngleAxis(90.f, math::Right);
    Transform& world = MakeObject("World");
    Transform& self = MakeObject("Self");
    world.SetRotation(pitched);
    self.SetRotation(pitched);
    Tweens::RotateAdd(world, math::Up, 90.f, 0.5f, Space::World);
    Tweens::RotateAdd(self, math::Up, 90.f, 0.5f, Space::Self);
    Run(0.5f);
    // A quaternion and its negative are the same rotation, hence the absolute value of the dot
    // product. The turn about the world axis multiplies the start rotation from the left, the turn
    // about the object's own axis from the right.
    EXPECT_NEAR(std::fabs(glm::dot(world.Rotation(), math::AngleAxis(90.f, math::Up) * pitched)), 1.f, 1e-5f);
    EXPECT_NEAR(std::fabs(glm::dot(self.Rotation(), pitched * math::AngleAxis(90.f, math::Up))), 1.f, 1e-5f);
}

TEST_F(TweensTest, EndlessIncrementalSpinKeepsGoingSmoothly) {
    Transform& t = MakeObject();
    Tweens::RotateAdd(t, math::Up, 360.f, 1.f, Space::Self)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Incremental);
    // Three whole turns and a quarter: the fourth loop must carry on from where the third ended
    // and stand at 90 degrees, facing right.
    Run(3.25f);
    ExpectVec(t.Forward(), math::Right);
}

TEST_F(TweensTest, LocalEulerTurnsEachAngleTheShortWay) {
    Transform& t = MakeObject();
    // From 350 to 10 the short way is +20 degrees through 360, so halfway the object faces
    // forward. Plain interpolation of the numbers would pass through 180 and face backward.
    t.SetLocalEulerAngles({0.f, 350.f, 0.f});
    Tweens::LocalEuler(t, {0.f, 10.f, 0.f}, 1.f).SetEase(Ease::Linear);
    Run(0.5f);
    ExpectVec(t.Forward(), math::Forward);
    Run(0.5f);
    EXPECT_NEAR(math::SignedAngle(math::Forward, t.Forward(), math::Up), 10.f, 1e-3f);
}

TEST_F(TweensTest, UniformAxisAndVectorScale) {
    Transform& t = MakeObject();
    Tweens::Scale(t, 3.f, 1.f).SetEase(Ease::Linear);
    Run(0.5f);
    ExpectVec(t.LocalScale(), {2.f, 2.f, 2.f});
    Run(0.5f);
    Tweens::ScaleY(t, 1.f, 0.5f);
    Run(0.5f);
    ExpectVec(t.LocalScale(), {3.f, 1.f, 3.f});
    // The zero for z checks that an axis can be scaled away entirely.
    Tweens::Scale(t, Vec3{1.f, 2.f, 0.f}, 0.25f);
    Run(0.25f);
    ExpectVec(t.LocalScale(), {1.f, 2.f, 0.f});
}

TEST_F(TweensTest, JumpsHopOnTheWayAndLandOnTheTarget) {
    Transform& t = MakeObject();
    // One hop of height 2: halfway along x the object is at the top of its arc, and at the end it
    // is back at the target's height.
    Tweens::Jump(t, {10.f, 0.f, 0.f}, 2.f, 1, 1.f).SetEase(Ease::Linear);
    Run(0.5f);
    ExpectVec(t.Position(), {5.f, 2.f, 0.f});
    Run(0.5f);
    ExpectVec(t.Position(), {10.f, 0.f, 0.f});

    Transform& parent = MakeObject("Parent");
    parent.SetPosition({0.f, 5.f, 0.f});
    Transform& child = scene.CreateGameObject("Child", &parent)->transform();
    child.SetLocalPosition({4.f, 0.f, 0.f});
    // Two hops share the second, so each lasts 0.5 s. At 0.25 s x has gone from 4 to 3 and the
    // first hop peaks at 1; at 0.5 s x is 2 and the child touches down between the hops.
    Tweens::LocalJump(child, {0.f, 0.f, 0.f}, 1.f, 2, 1.f).SetEase(Ease::Linear);
    Run(0.25f);
    ExpectVec(child.LocalPosition(), {3.f, 1.f, 0.f});
    Run(0.25f);
    ExpectVec(child.LocalPosition(), {2.f, 0.f, 0.f});
    Run(0.5f);
    ExpectVec(child.Position(), {0.f, 5.f, 0.f});
}

TEST_F(TweensTest, ShakesStayWithinStrengthFadeAndEndWhereTheyStarted) {
    Transform& t = MakeObject();
    t.SetLocalPosition({1.f, 2.f, 3.f});
    const Vec3 strength{0.5f, 1.f, 0.f};
    Tweens::ShakePosition(t, 2.f, strength, 10, 90.f, true);
    float early = 0.f, late = 0.f;
    // The sixteen frames have to reach the end of the two-second shake, as the check after the
    // loop wants the start position back exactly.
    for (int frame = 0; frame < 16; ++frame) {
        Frame();
        const Vec3 offset = t.LocalPosition() - Vec3{1.f, 2.f, 3.f};
        EXPECT_LE(std::fabs(offset.x), strength.x + 1e-5f);
        EXPECT_LE(std::fabs(offset.y), strength.y + 1e-5f);
        EXPECT_FLOAT_EQ(offset.z, 0.f);
        // A single offset may happen to be small, so the fade is judged by the largest offset of
        // the first four frames against that of the last four.
        if (frame < 4) early = std::max(early, glm::length(offset));
        if (frame >= 12) late = std::max(late, glm::length(offset));
    }
    EXPECT_GT(early, 0.f);
    EXPECT_LT(late, early) << "the shake fades out";
    ExpectVec(t.LocalPosition(), {1.f, 2.f, 3.f}, 0.f);

    Tweens::ShakeScale(t, 0.5f, 0.3f);
    Run(0.25f);
    EXPECT_NE(t.LocalScale(), math::One);
    Run(0.25f);
    ExpectVec(t.LocalScale(), math::One, 0.f);
}

TEST_F(TweensTest, SpeedBasedMoveAndDurationBasedMoveAgree) {
    Transform& a = MakeObject("A");
    Transform& b = MakeObject("B");
    // With SetSpeedBased the 4 is units per second, not seconds: 8 units take 8 / 4 = 2 s, the
    // duration given to b. After one second both stand at 4.
    Tweens::LocalMoveX(a, 8.f, 4.f).SetSpeedBased().SetEase(Ease::Linear);
    Tweens::LocalMoveX(b, 8.f, 2.f).SetEase(Ease::Linear);
    Run(1.f);
    EXPECT_FLOAT_EQ(a.LocalPosition().x, 4.f);
    EXPECT_FLOAT_EQ(a.LocalPosition().x, b.LocalPosition().x);
}

// --- Life bound to objects

class Probe : public Component {};

TEST_F(TweensTest, DestroyedTargetStopsItsTweensSilently) {
    int calls = 0;
    Transform& t = MakeObject();
    // An update adds 1 and a completion 100, so either callback arriving after the destruction
    // would change the sum.
    Tween move =
        Tweens::LocalMoveX(t, 10.f, 1.f).OnUpdate([&] { ++calls; }).OnComplete([&] { calls += 100; });
    Run(0.5f);
    const int before = calls;
    scene.Destroy(&t.gameObject());
    Run(1.f);
    EXPECT_EQ(calls, before);
    EXPECT_FALSE(move.IsActive());
}

TEST_F(TweensTest, LinkKillsOnDestroyWithoutCallbacksEvenWhenPaused) {
    int calls = 0;
    GameObject* owner = scene.CreateGameObject("Owner");
    Tween running = TweenX(1.f, 1.f).SetLink(*owner).OnComplete([&] { ++calls; });
    // A paused tween doesn't advance, so its link has to be honoured without waiting for the tween
    // to play.
    Tween paused = TweenX(1.f, 1.f).SetLink(*owner).Pause().OnComplete([&] { ++calls; });
    Sequence seq =
        Tweens::NewSequence().AppendCallback([&] { ++calls; }).AppendInterval(1.f).AppendCallback([&] {
            ++calls;
        });
    Probe* probe = scene.CreateGameObject("ProbeHolder")->AddComponent<Probe>();
    // Linked to a component instead of a game object: destroying the probe must be enough to end
    // the sequence before its second callback at 1 s.
    seq.SetLink(*probe);
    Run(0.5f);
    EXPECT_EQ(calls, 1);  // the sequence's first callback
    scene.Destroy(owner);
    scene.Destroy(probe);
    Run(1.f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(running.IsActive());
    EXPECT_FALSE(paused.IsActive());
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweensTest, LinkCompletesAndKillsOnDisable) {
    int completed = 0;
    GameObject* owner = scene.CreateGameObject("Owner");
    // Disabled after a quarter of its duration, this tween must still report completion once
    // before it dies. The next one has the default link and serves as the control.
    Tween tween = TweenX(10.f, 1.f).SetLink(*owner, LinkBehaviour::CompleteAndKillOnDisable).OnComplete([&] {
        ++completed;
    });
    Tween untouched = TweenX(10.f, 1.f).SetLink(*owner);
    Run(0.25f);
    owner->SetActive(false);
    Frame();
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_TRUE(untouched.IsActive()) << "a kill-on-destroy link ignores disabling";
}

TEST_F(TweensTest, CallbackDestroyingItsOwnTargetIsSafe) {
    Transform& a = MakeObject("A");
    Transform& b = MakeObject("B");
    // The reference a dangles once the callback has run, so the destruction is checked through a
    // handle, which then tests false.
    Handle<GameObject> aHandle(&a.gameObject());
    Tweens::NewSequence()
        .Append(Tweens::LocalMoveX(a, 1.f, 0.25f))
        .AppendCallback([&] { scene.DestroyImmediate(&a.gameObject()); })
        .Append(Tweens::LocalMoveX(a, 5.f, 0.25f))
        .Join(Tweens::LocalMoveX(b, 5.f, 0.25f).SetEase(Ease::Linear));
    // This tween stands outside the sequence but has the same target, and must end with it as
    // well.
    Tween later = Tweens::Scale(a, 2.f, 1.f);
    Run(1.f);
    EXPECT_FALSE(aHandle);
    EXPECT_FLOAT_EQ(b.LocalPosition().x, 5.f) << "the rest of the sequence plays on for the living";
    EXPECT_FALSE(later.IsActive());
}

TEST_F(TweensTest, KillTargetAndFacadeIdCalls) {
    int completed = 0;
    Transform& t = MakeObject();
    Transform& other = MakeObject("Other");
    Tweens::LocalMoveX(t, 1.f, 1.f).OnComplete([&] { ++completed; });
    Tweens::Scale(t, 2.f, 1.f);
    Tween kept = Tweens::Scale(other, 2.f, 1.f).SetId("keep");
    // Passing true completes the tweens before killing them: the scale jumps to 2 and the one
    // OnComplete fires. The returned count covers both tweens on t but not the one on other.
    EXPECT_EQ(Tweens::KillTarget(t, true), 2);
    EXPECT_EQ(completed, 1);
    ExpectVec(t.LocalScale(), {2.f, 2.f, 2.f});
    EXPECT_EQ(Tweens::KillById("keep"), 1);
    EXPECT_FALSE(kept.IsActive());
    EXPECT_EQ(Tweens::CompleteById("keep"), 0);
}

// Records are reused and targets changed after creation; a kill by target must still find them.
TEST_F(TweensTest, KillTargetFindsReusedAndRetargetedTweens) {
    Transform& t = MakeObject();
    Transform& other = MakeObject("Other");
    Tweens::Scale(t, 2.f, 0.1f);
    Run(0.2f);  // done and recycled
    Tween again = Tweens::Scale(t, 3.f, 1.f);
    // Created on t and then moved to other, so the kill on t must count 1 and not 2.
    Tween moved = Tweens::Scale(t, 3.f, 1.f).SetTarget(&other);
    EXPECT_EQ(Tweens::KillTarget(t), 1);
    EXPECT_FALSE(again.IsActive());
    EXPECT_TRUE(moved.IsActive());
    EXPECT_EQ(Tweens::KillTarget(other), 1);
    Run(0.1f);
    EXPECT_EQ(Tweens::KillTarget(t), 0);
    EXPECT_EQ(Tweens::KillTarget(other), 0);
}

TEST_F(TweensTest, DelayedCallDefaultsToRealTime) {
    int called = 0;
    Tweens::DelayedCall(1.f, [&] { ++called; });
    // With a time scale of 0 scaled time stands still, so the call can only fire if its delay
    // counts real time.
    Time::SetTimeScale(0.f);
    Run(1.f);
    EXPECT_EQ(called, 1);
}

// Uses TEST, not TEST_F, because the fixture brings a scene with it.
TEST(TweensNoSceneTest, WithoutASceneTheFacadeLogsAndHandsBackAnEmptyTween) {
    ASSERT_EQ(Scene::Active(), nullptr);
    support::LogLines log;
    Tween t = Tweens::DelayedCall(1.f, [] {});
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(Tweens::NewSequence().IsActive());
    EXPECT_EQ(Tweens::KillById("any"), 0);
    // The three facade calls above leave two error lines between them.
    EXPECT_EQ(log.Count(LogLevel::Error, "no active scene"), 2u);
}

}  // namespace
