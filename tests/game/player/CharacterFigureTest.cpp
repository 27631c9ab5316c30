/*
 * Builds character figures in a bare scene, lets frames pass and reads where the bones ended up.
 * Input goes in through animator parameters, IK goals or the figure's own fields, and its effect
 * is read only after RunFrames has posed the body. Since the animated pose moves by itself, many
 * checks compare with an untouched second figure or with the same figure a moment earlier, not
 * with fixed numbers. The last test builds a figure from a template and checks that it shares the
 * listed animator and takes over the carried object.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/TemplateLibrary.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderFxTestSupport.h"
#include "game/app/GameMain.h"
#include "game/player/CharacterFigure.h"

namespace {

using namespace engine;

using Bone = CharacterFigure::Bone;
using Hand = CharacterFigure::Hand;
using test::RunFrames;

// One unit is a metre, so this is the tolerance for a hand or foot that should be on its target.
constexpr float Centimetre = 0.01f;

class CharacterFigureTest : public ::testing::Test {
protected:
    // The clock starts over for each test, so no animation depends on how much time earlier tests
    // used up.
    void SetUp() override { Time::Reset(); }

    // Two figures made one after the other with the default arguments share place, heading and
    // clock, so an untouched one shows where the other's bones would be without IK.
    CharacterFigure* Make(const Vec3& position = Vec3(0.f), float yaw = 0.f) {
        GameObject* go = scene.CreateGameObject("Character");
        go->transform().SetPosition(position);
        go->transform().SetRotation(math::Euler(0.f, yaw, 0.f));
        return go->AddComponent<CharacterFigure>();
    }
    Transform* Target(const Vec3& position) {
        GameObject* go = scene.CreateGameObject("Grip");
        go->transform().SetPosition(position);
        return &go->transform();
    }
    static Vec3 BonePosition(const CharacterFigure& f, Bone b) { return f.GetBone(b)->Position(); }
    static Bone HandBone(Hand h) { return h == Hand::Left ? Bone::HandLeft : Bone::HandRight; }
    // The upper arm bone starts at the shoulder, so its position is the point from which the arm's
    // reach is measured.
    static Bone Shoulder(Hand h) { return h == Hand::Left ? Bone::UpperArmLeft : Bone::UpperArmRight; }

    Scene scene;
};

TEST_F(CharacterFigureTest, BuildsABoneTreeDressedInMeshesWithAnimatorAndShadow) {
    CharacterFigure* f = Make();
    ASSERT_NE(f->GetAnimator(), nullptr);
    EXPECT_EQ(f->GetAnimator(), f->GetComponent<Animator>());
    for (int b = 0; b < int(Bone::Count); ++b) {
        ASSERT_NE(f->GetBone(Bone(b)), nullptr);
        EXPECT_TRUE(f->GetBone(Bone(b))->IsChildOf(f->transform()));
    }
    // Count is one past the last bone and must give null, not a neighbouring entry.
    EXPECT_EQ(f->GetBone(Bone::Count), nullptr);
    EXPECT_GE(f->gameObject().GetComponentsInChildren<MeshRenderer>().size(), 20u);
    EXPECT_NE(f->GetComponent<BlobShadow>(), nullptr);
    // Stands on its origin, about 1.75 tall.
    RunFrames(scene, 1.f / 60.f);
    EXPECT_NEAR(BonePosition(*f, Bone::FootLeft).y, 0.07f, 0.03f);
    EXPECT_NEAR(BonePosition(*f, Bone::Head).y, 1.1f, 0.05f);
}

TEST_F(CharacterFigureTest, HandIKReachesTargetsInReachWithinACentimetre) {
    // Moved and turned on purpose: at the origin with no turn, figure space and world space are
    // the same, and mixing them up would go unnoticed.
    CharacterFigure* f = Make(Vec3(2.f, 0.f, 5.f), 30.f);
    // Points in front of the chest, in the figure's space, for the left hand; the right one mirrors it.
    const Vec3 grips[] = {
        {-0.1f, 1.f, 0.28f}, {0.f, 0.95f, 0.28f}, {-0.05f, 1.12f, 0.23f}, {-0.15f, 0.9f, 0.33f}};
    for (const Vec3& grip : grips) {
        Transform* left = Target(f->transform().TransformPoint(grip));
        // Only x changes sign, so the left grip (-0.1, 1, 0.28) becomes (0.1, 1, 0.28) for the
        // right hand.
        Transform* right = Target(f->transform().TransformPoint(Vec3(-grip.x, grip.y, grip.z)));
        f->SetIKTarget(Hand::Left, left);
        f->SetIKTarget(Hand::Right, right);
        // A single frame has to do: the hand goes to a new target at once, without easing.
        RunFrames(scene, 1.f / 60.f);
        EXPECT_LT(glm::length(BonePosition(*f, Bone::HandLeft) - left->Position()), Centimetre);
        EXPECT_LT(glm::length(BonePosition(*f, Bone::HandRight) - right->Position()), Centimetre);
    }
}

TEST_F(CharacterFigureTest, HandIKOutOfReachStretchesTheArmTowardTheTarget) {
    CharacterFigure* f = Make();
    RunFrames(scene, 1.f / 60.f);
    const float reach = f->ArmReach(Hand::Right);
    EXPECT_NEAR(reach, 0.42f, 0.01f);
    // Roughly five units from the shoulder, against a reach of about 0.42.
    Transform* far = Target(Vec3(3.f, 1.5f, 4.f));
    f->SetIKTarget(Hand::Right, far);
    RunFrames(scene, 1.f / 60.f);
    const Vec3 shoulder = BonePosition(*f, Shoulder(Hand::Right));
    const Vec3 hand = BonePosition(*f, Bone::HandRight);
    EXPECT_NEAR(glm::length(hand - shoulder), reach, Centimetre) << "clamped to the arm's length";
    // The dot product of two unit vectors is the cosine of the angle between them; 0.999 allows
    // about 2.5 degrees.
    EXPECT_GT(glm::dot(glm::normalize(hand - shoulder), glm::normalize(far->Position() - shoulder)), 0.999f);
    EXPECT_NEAR(f->ArmReach(Hand::Right), reach, 1e-4f) << "the arm does not stretch";
}

TEST_F(CharacterFigureTest, IKWeightBlendsBetweenTheAnimatedHandAndTheTarget) {
    CharacterFigure* free = Make();
    CharacterFigure* held = Make();
    Transform* grip = Target(Vec3(0.2f, 1.f, 0.3f));
    // Half weight should put the hand midway between the animated place, read from the free
    // figure, and the grip.
    held->SetIKTarget(Hand::Left, grip, 0.5f);
    RunFrames(scene, 0.3f);
    const Vec3 animated = BonePosition(*free, Bone::HandLeft);
    EXPECT_LT(glm::length(BonePosition(*held, Bone::HandLeft) - (animated + grip->Position()) * 0.5f),
              Centimetre);
    EXPECT_LT(glm::length(BonePosition(*held, Bone::HandRight) - BonePosition(*free, Bone::HandRight)), 1e-4f)
        << "the other hand is left alone";
}

TEST_F(CharacterFigureTest, AnimatorIKPassListenersSetGoalsForHandsAndFeet) {
    CharacterFigure* f = Make();
    Animator* animator = f->GetAnimator();
    const Vec3 foot(0.15f, 0.3f, 0.3f), hand(-0.3f, 1.1f, 0.3f);
    int passes = 0;
    // The goals are set anew in each pass, from inside the listener. The handle is held in a local
    // so the listener stays subscribed while the frames run.
    const auto onAnimatorIK = animator->OnAnimatorIK.Subscribe([&](int layer) {
        EXPECT_EQ(layer, 0);
        ++passes;
        animator->SetIKPosition(AvatarIKGoal::RightFoot, foot);
        animator->SetIKPositionWeight(AvatarIKGoal::RightFoot, 1.f);
        animator->SetIKPosition(AvatarIKGoal::LeftHand, hand);
        animator->SetIKPositionWeight(AvatarIKGoal::LeftHand, 1.f);
        animator->SetIKRotation(AvatarIKGoal::LeftHand, math::Euler(0.f, 0.f, 90.f));
        animator->SetIKRotationWeight(AvatarIKGoal::LeftHand, 1.f);
    });
    RunFrames(scene, 2.f / 60.f);
    EXPECT_EQ(passes, 2) << "one pass per frame";
    EXPECT_LT(glm::length(BonePosition(*f, Bone::FootRight) - foot), Centimetre);
    EXPECT_LT(glm::length(BonePosition(*f, Bone::HandLeft) - hand), Centimetre);
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped; 1 means the two match.
    EXPECT_NEAR(std::fabs(glm::dot(f->GetBone(Bone::HandLeft)->Rotation(), math::Euler(0.f, 0.f, 90.f))), 1.f,
                1e-4f);
    const Vec3 knee = BonePosition(*f, Bone::LowerLegRight);
    // On a straight leg the knee would lie about halfway between hip and foot. A larger z puts it
    // in front of that line, as the figure faces +z.
    EXPECT_GT(knee.z, (BonePosition(*f, Bone::UpperLegRight).z + foot.z) * 0.5f) << "the knee bends forward";
}

TEST_F(CharacterFigureTest, LostTargetReleasesTheHand) {
    CharacterFigure* free = Make();
    CharacterFigure* held = Make();
    Transform* grip = Target(Vec3(0.3f, 1.2f, 0.3f));
    held->SetIKTarget(Hand::Right, grip);
    RunFrames(scene, 0.1f);
    // The grip is destroyed without telling the figure, which has to notice by itself, bring the
    // goal's weight down to 0 and give the hand back to the animation.
    scene.Destroy(&grip->gameObject());
    RunFrames(scene, 0.1f);
    EXPECT_LT(glm::length(BonePosition(*held, Bone::HandRight) - BonePosition(*free, Bone::HandRight)),
              1e-4f);
    EXPECT_EQ(held->GetAnimator()->GetIKGoal(AvatarIKGoal::RightHand).positionWeight, 0.f);

    // The second way to let go is an explicit clear, and it needs a target that is still alive.
    // One frame later the hand must match the free figure's again.
    Transform* other = Target(Vec3(0.3f, 1.2f, 0.3f));
    held->SetIKTarget(Hand::Right, other);
    RunFrames(scene, 0.1f);
    held->ClearIKTarget(Hand::Right);
    RunFrames(scene, 1.f / 60.f);
    EXPECT_LT(glm::length(BonePosition(*held, Bone::HandRight) - BonePosition(*free, Bone::HandRight)),
              1e-4f);
}

// Largest distance between the feet along the figure's heading, and how often the lead changes.
struct Stride {
    float widest = 0.f;
    int leadChanges = 0;
};

// Steps one frame at a time and follows the signed gap between the feet: positive while the left
// foot leads, negative while the right one does.
Stride Watch(Scene& scene, CharacterFigure& f, float seconds) {
    Stride s;
    float previous = 0.f;
    for (float t = 0.f; t < seconds; t += 1.f / 60.f) {
        RunFrames(scene, 1.f / 60.f);
        const Vec3 gap = f.GetBone(Bone::FootLeft)->Position() - f.GetBone(Bone::FootRight)->Position();
        const float along = glm::dot(gap, f.transform().Forward());
        s.widest = std::max(s.widest, std::fabs(along));
        // `previous` is kept through the skipped frames, so a crossing counts once: gaps of 0.1,
        // 0.01 and -0.1 skip the middle one and give one change.
        if (std::fabs(along) < 0.02f) continue;  // feet side by side: no lead
        // A negative product means the sign flipped. `previous` starts at 0, so the first lead is
        // not counted as a change.
        if (along * previous < 0.f) ++s.leadChanges;
        previous = along;
    }
    return s;
}

TEST_F(CharacterFigureTest, RunsWhileMovingAtTheRateSpeedSetsAndStandsOtherwise) {
    struct Case {
        bool moving;
        float speed;
        float minStride, maxStride;
        // Over two seconds, speed 1 makes 2 * 1.5 = 3 strides with two changes each, so 6, and
        // speed 2 makes 12. The lower bounds allow for one change lost while the run eases in.
        int minChanges, maxChanges;
    };
    // 1.5 strides a second: three lead changes a second at speed 1 (after easing in).
    const Case cases[] = {
        {false, 1.f, 0.f, 0.05f, 0, 0}, {true, 1.f, 0.3f, 1.f, 5, 6}, {true, 2.f, 0.3f, 1.f, 11, 12}};
    for (const Case& c : cases) {
        CharacterFigure* f = Make();
        f->GetAnimator()->SetBool(CharacterFigure::IsMovingParameter, c.moving);
        f->GetAnimator()->SetFloat(CharacterFigure::SpeedParameter, c.speed);
        const Stride s = Watch(scene, *f, 2.f);
        EXPECT_GE(s.widest, c.minStride) << "moving " << c.moving << " speed " << c.speed;
        EXPECT_LE(s.widest, c.maxStride);
        EXPECT_GE(s.leadChanges, c.minChanges);
        EXPECT_LE(s.leadChanges, c.maxChanges);
        // Removed at once, so the figure is gone before the next case puts another on the same
        // spot.
        scene.DestroyImmediate(&f->gameObject());
    }
}

TEST_F(CharacterFigureTest, SpeedDefaultsToOne) {
    CharacterFigure* f = Make();
    EXPECT_FLOAT_EQ(f->GetAnimator()->GetFloat(Animator::StringToHash(CharacterFigure::SpeedParameter)), 1.f);
}

// How far the head is behind the hips, along the figure's heading.
float LeanBack(const CharacterFigure& f) {
    const Vec3 d = f.GetBone(Bone::Head)->Position() - f.GetBone(Bone::Hips)->Position();
    // The sign is turned so that leaning back is positive: a head 0.1 behind the hips gives 0.1.
    return -glm::dot(d, f.transform().Forward());
}

TEST_F(CharacterFigureTest, HitTriggerStaggersOnceThenSettles) {
    CharacterFigure* f = Make();
    // Time for the standing pose to settle, so the baseline is not taken from the first frames.
    RunFrames(scene, 0.5f);
    const float upright = LeanBack(*f);
    f->GetAnimator()->SetTrigger(CharacterFigure::IsHitParameter);
    RunFrames(scene, 0.1f);
    EXPECT_GT(LeanBack(*f), upright + 0.08f) << "knocked back";
    // The figure has to reset the trigger when it reacts. Left set, it would start the stagger
    // over and the body could not settle as checked below.
    EXPECT_FALSE(f->GetAnimator()->IsTriggerSet(Animator::StringToHash(CharacterFigure::IsHitParameter)))
        << "the figure consumes the trigger";
    RunFrames(scene, 1.2f);
    EXPECT_NEAR(LeanBack(*f), upright, 0.03f) << "back upright (give or take a breath)";
}

// The same parameter name, set as a bool this time: the stagger lasts as long as the value is
// true, here well beyond the time in which a triggered one has passed.
TEST_F(CharacterFigureTest, HitBoolHoldsTheStaggerWhileSet) {
    CharacterFigure* f = Make();
    RunFrames(scene, 0.5f);
    const float upright = LeanBack(*f);
    f->GetAnimator()->SetBool(CharacterFigure::IsHitParameter, true);
    RunFrames(scene, 2.f);
    EXPECT_GT(LeanBack(*f), upright + 0.08f);
    f->GetAnimator()->SetBool(CharacterFigure::IsHitParameter, false);
    RunFrames(scene, 0.5f);
    EXPECT_NEAR(LeanBack(*f), upright, 0.03f);
}

TEST_F(CharacterFigureTest, OutfitColoursFollowTheFields) {
    CharacterFigure* f = Make();
    MeshRenderer* torso = f->GetBone(Bone::Spine)->Find("Torso")->gameObject().GetComponent<MeshRenderer>();
    ASSERT_NE(torso, nullptr);
    // A copy taken before the field changes. The field is written after the meshes were built, so
    // the figure must carry it over while frames run.
    const Color before = torso->color;
    f->shirtColor = Color(0.5f, 0.1f, 0.2f, 1.f);
    RunFrames(scene, 1.f / 60.f);
    EXPECT_NE(torso->color, before);
    // The mesh does not get the exact shirt colour. A lift by one common factor keeps the ratio of
    // the channels, so 0.5 / 0.1 = 5 must survive it.
    EXPECT_NEAR(torso->color.r / torso->color.g, 5.f, 1e-3f) << "the shirt colour, lifted evenly";
}

TEST_F(CharacterFigureTest, TemplateUsesTheAnimatorItLists) {
    // The template names its components by type, so the classes have to be registered before
    // Instantiate can create them.
    GameMain::RegisterClasses();
    support::LogLines capture;
    // The directory does not exist, so the only template in this library is the one added here.
    TemplateLibrary library("/nonexistent");
    library.Add("Player", nlohmann::json::parse(R"({
        "name": "Player",
        "components": [{"type": "CharacterFigure", "shirtColor": "#FF0000", "blobShadow": false,
                        "carried": ["GunParent"]},
                       {"type": "engine.Animator"}],
        "children": [{"name": "GunParent", "position": [0, 1, 0.4]}]
    })"));
    GameObject* go = library.Instantiate("Player", scene);
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(capture.Count(LogLevel::Error), 0u) << capture.Text(LogLevel::Error);
    // The figure is listed before the animator. It still has to end up using the listed one and
    // not add a second.
    EXPECT_EQ(go->GetComponents<Animator>().size(), 1u);
    auto* f = go->GetComponent<CharacterFigure>();
    EXPECT_EQ(f->GetAnimator(), go->GetComponent<Animator>());
    EXPECT_EQ(go->GetComponent<BlobShadow>(), nullptr);
    // The shirt is pure red, and a green of 0 stays 0 however much the colour is scaled.
    EXPECT_EQ(f->GetBone(Bone::Spine)->Find("Torso")->gameObject().GetComponent<MeshRenderer>()->color.g,
              0.f);

    // The template lists the gun under the root. Naming it in `carried` moves it under the spine
    // bone, and its world position must not change in the move.
    Transform* gun = f->GetBone(Bone::Spine)->Find("GunParent");
    ASSERT_NE(gun, nullptr) << "carried objects hang on the chest";
    EXPECT_NEAR(glm::length(gun->Position() - Vec3(0.f, 1.f, 0.4f)), 0.f, 1e-5f)
        << "where the template put it";
    f->GetAnimator()->SetBool(CharacterFigure::IsMovingParameter, true);
    RunFrames(scene, 0.3f);
    EXPECT_GT(glm::length(gun->Position() - Vec3(0.f, 1.f, 0.4f)), 0.01f) << "and sways with the body";
}

}  // namespace
