/*
 * Checks the two components that drive an engine Animator. PlayerAnimatorController writes the
 * moving flag and the hit trigger through its animator pointer, while IKController keeps a table
 * of goal targets and writes their poses when the animator runs an IK pass. Changes to that table
 * therefore show in the animator after the next RunIKPass, which the tests call by hand.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/render/Animator.h"
#include "game/player/IKController.h"
#include "game/player/PlayerAnimatorController.h"

using engine::AvatarIKGoal;
using engine::Vec3;

namespace {

class PlayerAnimationTest : public ::testing::Test {
protected:
    engine::Scene scene;
    // The initializers run in declaration order, so the scene must come before the character and
    // the character before its animator.
    engine::GameObject* character = scene.CreateGameObject("Character");
    engine::Animator* animator = character->AddComponent<engine::Animator>();
};

TEST_F(PlayerAnimationTest, AnimatorControllerSetsMovingAndFiresHitOnce) {
    auto* controller = scene.CreateGameObject("Player")->AddComponent<PlayerAnimatorController>();
    controller->animator = animator;

    controller->SetMovingAnim(true);
    // The hash of the literal name is used here and the accessor below, so the two checks together
    // tie the accessor to the name "IsMoving".
    EXPECT_TRUE(animator->GetBool(engine::Animator::StringToHash("IsMoving")));
    controller->SetMovingAnim(false);
    EXPECT_FALSE(animator->GetBool(PlayerAnimatorController::IsMovingAnimParam()));

    controller->SetHitAnim();
    // ConsumeTrigger clears the trigger it reports, so the second read has to be false.
    EXPECT_TRUE(animator->ConsumeTrigger(engine::Animator::StringToHash("IsHit")));
    EXPECT_FALSE(animator->ConsumeTrigger(PlayerAnimatorController::IsHitAnimParam()))
        << "a trigger fires once";
}

TEST_F(PlayerAnimationTest, AnimatorControllerWithoutAnimatorDoesNothing) {
    // The animator pointer is left unset; both calls have to return without using it, and the
    // fixture's animator must stay untouched.
    auto* controller = scene.CreateGameObject("Player")->AddComponent<PlayerAnimatorController>();
    controller->SetMovingAnim(true);
    controller->SetHitAnim();
    EXPECT_FALSE(animator->GetBool(PlayerAnimatorController::IsMovingAnimParam()));
}

TEST_F(PlayerAnimationTest, IKPassPullsEachGoalToItsTargetsWorldPose) {
    auto* ik = character->AddComponent<IKController>();
    engine::GameObject* grip = scene.CreateGameObject("Grip");
    grip->transform().SetPosition({1.f, 2.f, 3.f});
    grip->transform().SetRotation(engine::math::Euler(0.f, 90.f, 0.f));
    engine::GameObject* other = scene.CreateGameObject("Other");
    other->transform().SetPosition({-1.f, 0.f, 0.f});

    ik->SetIKPoint(AvatarIKGoal::LeftHand, &other->transform());
    ik->SetIKPoint(AvatarIKGoal::LeftHand, &grip->transform());  // replaces the first target
    animator->RunIKPass(0);

    const auto& left = animator->GetIKGoal(AvatarIKGoal::LeftHand);
    EXPECT_EQ(left.position, Vec3(1.f, 2.f, 3.f));
    EXPECT_FLOAT_EQ(left.positionWeight, 1.f);
    EXPECT_FLOAT_EQ(left.rotationWeight, 1.f);
    // The dot product of two equal unit quaternions is 1, so one tolerance covers all four
    // components.
    EXPECT_NEAR(glm::dot(left.rotation, grip->transform().Rotation()), 1.f, 1e-5f);
    EXPECT_FLOAT_EQ(animator->GetIKGoal(AvatarIKGoal::RightHand).positionWeight, 0.f)
        << "goals without a target";

    grip->transform().SetPosition({4.f, 0.f, 0.f});
    animator->RunIKPass(0);
    EXPECT_EQ(animator->GetIKGoal(AvatarIKGoal::LeftHand).position, Vec3(4.f, 0.f, 0.f))
        << "followed every pass";
}

TEST_F(PlayerAnimationTest, ResetAllIKReleasesEveryGoalAtTheNextPass) {
    auto* ik = character->AddComponent<IKController>();
    engine::GameObject* grip = scene.CreateGameObject("Grip");
    ik->SetIKPoint(AvatarIKGoal::RightHand, &grip->transform());
    ik->SetIKPoint(AvatarIKGoal::LeftFoot, &grip->transform());
    animator->RunIKPass(0);

    ik->ResetAllIK();
    // The reset does not write to the animator, so the weight from the last pass is still 1 until
    // the next pass sets it to 0.
    EXPECT_FLOAT_EQ(animator->GetIKGoal(AvatarIKGoal::RightHand).positionWeight, 1.f)
        << "released in the pass";
    animator->RunIKPass(0);
    for (AvatarIKGoal goal :
         {AvatarIKGoal::LeftFoot, AvatarIKGoal::RightFoot, AvatarIKGoal::LeftHand, AvatarIKGoal::RightHand}) {
        EXPECT_FLOAT_EQ(animator->GetIKGoal(goal).positionWeight, 0.f);
        EXPECT_FLOAT_EQ(animator->GetIKGoal(goal).rotationWeight, 0.f);
    }

    // A target left in the table would bring the weight back to 1 in this pass.
    grip->transform().SetPosition({5.f, 5.f, 5.f});
    animator->RunIKPass(0);
    EXPECT_FLOAT_EQ(animator->GetIKGoal(AvatarIKGoal::RightHand).positionWeight, 0.f)
        << "the table was emptied";
}

TEST_F(PlayerAnimationTest, DestroyedTargetOrControllerLeavesTheAnimatorSafe) {
    auto* ik = character->AddComponent<IKController>();
    engine::GameObject* grip = scene.CreateGameObject("Grip");
    ik->SetIKPoint(AvatarIKGoal::LeftHand, &grip->transform());
    // The grip is destroyed at once, before any pass ran with it, so the weight must still be 0
    // and not come from a dead transform.
    scene.DestroyImmediate(grip);
    animator->RunIKPass(0);
    EXPECT_FLOAT_EQ(animator->GetIKGoal(AvatarIKGoal::LeftHand).positionWeight, 0.f);

    // The controller has to drop its subscription to OnAnimatorIK when it is destroyed, or the
    // next pass would call into freed memory.
    scene.DestroyImmediate(ik);
    animator->RunIKPass(0);  // must not reach the destroyed controller
    EXPECT_TRUE(animator->OnAnimatorIK.Empty());
}

}  // namespace
