/*
 * Plays the tween feedbacks on a single transform and checks the state each one leaves behind.
 * Time passes only when a test steps the world, so a tween can be caught halfway or run to its
 * end. The callbacks from Done add to one shared counter, which shows whether a feedback reported
 * its completion.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/support/TweenUtilities.h"
#include "support/GameWorld.h"
#include "support/VectorExpect.h"

namespace {

class TweenUtilitiesTest : public ::testing::Test {
protected:
    support::GameWorld world;
    engine::GameObject* object = world.scene.CreateGameObject("Target");
    engine::Transform& target = object->transform();
    int completed = 0;
    std::function<void()> Done() {
        return [this] { ++completed; };
    }
    // Converts seconds to steps at 60 a second and adds two, so that the cut fraction can't stop a
    // tween just short of its end: 0.25 s gives 15 + 2 = 17 steps.
    void Run(float seconds) { world.Step(static_cast<int>(seconds * 60.f) + 2); }
};

TEST_F(TweenUtilitiesTest, EachFeedbackEndsInItsRestState) {
    TweenUtilities::DoAppear(target, 2.f, 0.25f, Done());
    Run(0.25f);
    testsupport::ExpectNear(target.LocalScale(), engine::Vec3(2.f), 1e-5f, "scale");

    TweenUtilities::DoDisappear(target, 0.3f, Done());
    Run(0.3f);
    EXPECT_EQ(target.LocalScale(), engine::Vec3(0.f));

    TweenUtilities::DoDisappear(target, 0.2f, Done());
    Run(0.2f);
    EXPECT_EQ(target.LocalScale(), engine::Vec3(0.f)) << "already gone: still ends at zero";

    target.SetLocalScale(engine::Vec3(1.f, 2.f, 1.f));
    TweenUtilities::DoPositiveFeedbackWithSize(target, 0.4f, Done());
    // A tenth of a second into the 0.4 s, while the stretch is still visible.
    world.Step(6);
    EXPECT_GT(target.LocalScale().y, 2.f);
    EXPECT_FLOAT_EQ(target.LocalScale().x, 1.f) << "the height alone";
    Run(0.4f);
    testsupport::ExpectNear(target.LocalScale(), engine::Vec3(1.f, 2.f, 1.f), 1e-5f, "scale");
    // One appearance, two disappearances and one size feedback; the disappearance that had nothing
    // left to shrink also reports.
    EXPECT_EQ(completed, 4);
}

TEST_F(TweenUtilitiesTest, PositiveFeedbackTwiceInARowEndsAtTheStartScale) {
    target.SetLocalScale(engine::Vec3(1.5f));
    TweenUtilities::DoPositiveFeedback(target, 2.f, 0.4f, Done());
    world.Step(5);
    ASSERT_GT(target.LocalScale().x, 1.5f) << "mid-pop";
    // Starts while the scale is still enlarged. Taking that scale as the resting one would leave
    // the target bigger after every quick repeat.
    TweenUtilities::DoPositiveFeedback(target, 2.f, 0.4f, Done());
    Run(0.4f);
    testsupport::ExpectNear(target.LocalScale(), engine::Vec3(1.5f), 1e-5f, "scale");
    EXPECT_EQ(completed, 1) << "the superseded pop never reports completion";
}

TEST_F(TweenUtilitiesTest, RecoilKicksBackAndReturnsExactlyToRest) {
    target.SetLocalPosition({0.1f, 1.f, 0.2f});
    target.SetLocalRotation(engine::math::Euler({0.f, 30.f, 0.f}));
    const engine::Vec3 restPosition = target.LocalPosition();
    const engine::Quat restRotation = target.LocalRotation();
    TweenUtilities::DoGunRecoilLocal(target, 20.f, 0.4f, 0.25f, Done());
    world.Step(6);
    EXPECT_LT(target.LocalPosition().z, restPosition.z - 0.3f) << "pushed back along local -z";
    Run(0.25f);
    // Compared exactly, since even a tiny remainder would add up over many recoils.
    EXPECT_EQ(target.LocalPosition(), restPosition);
    EXPECT_EQ(target.LocalRotation(), restRotation);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenUtilitiesTest, HoverStartsHalfItsDistanceDownAtOnce) {
    target.SetPosition({0.f, 2.f, 0.f});
    TweenUtilities::DoHover(target, 1.f, 2.f);
    // No step has run yet: a distance of 1 around height 2 starts at 2 - 0.5 = 1.5 and peaks at
    // 2.5.
    EXPECT_FLOAT_EQ(target.Position().y, 1.5f);
    Run(1.f);
    EXPECT_NEAR(target.Position().y, 2.5f, 1e-2f);
}

TEST_F(TweenUtilitiesTest, DestroyingTheObjectStopsTheFeedbackSilently) {
    TweenUtilities::DoAppear(target, 1.f, 0.3f, Done());
    TweenUtilities::DoGunRecoilLocal(target, 20.f, 0.4f, 0.3f, Done());
    // Both feedbacks are still running when the object goes, and the later run lasts past their
    // planned ends, so a late callback would be counted.
    world.Step(3);
    world.scene.Destroy(object);
    Run(0.3f);
    EXPECT_EQ(completed, 0);
}

}  // namespace
