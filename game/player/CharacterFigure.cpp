/*
 * Builds a toy-like figure from primitive meshes on a tree of bones, then poses it in code. Awake
 * finds or adds the Animator and builds the bones from Skeleton and the visible parts from Outfit.
 * From then on LateUpdate reads the Animator's parameters, advances the clocks, sums the idle, run
 * and hit poses by weight and writes the result to the bones. Limbs are bent toward their IK goals
 * last, because the solver starts from the pose just written. The bones_ array, indexed by Bone,
 * is the state that building, posing and IK share.
 */
#include "game/player/CharacterFigure.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TwoBoneIK.h"

using namespace engine;

namespace {

using Bone = CharacterFigure::Bone;
constexpr float TwoPi = 6.2831853f;
constexpr int NoParent = -1;

// One joint of the skeleton, placed relative to its parent. In the table a parent has to come
// before its children, because Build looks the parent up among the bones it has already made.
struct BoneDef {
    Bone bone;
    int parent;  // a Bone, or NoParent for the figure's own object
    const char* name;
    Vec3 position;
};

// Rest pose: every bone unrotated, limbs hanging straight down (-y) from their joints.
constexpr BoneDef Skeleton[] = {
    {Bone::Hips, NoParent, "Hips", {0.f, 0.66f, 0.f}},
    {Bone::Spine, int(Bone::Hips), "Spine", {0.f, 0.06f, 0.f}},
    {Bone::Head, int(Bone::Spine), "Head", {0.f, 0.38f, 0.f}},
    {Bone::UpperArmLeft, int(Bone::Spine), "UpperArm.L", {-0.23f, 0.31f, 0.f}},
    {Bone::LowerArmLeft, int(Bone::UpperArmLeft), "LowerArm.L", {0.f, -0.22f, 0.f}},
    {Bone::HandLeft, int(Bone::LowerArmLeft), "Hand.L", {0.f, -0.2f, 0.f}},
    {Bone::UpperArmRight, int(Bone::Spine), "UpperArm.R", {0.23f, 0.31f, 0.f}},
    {Bone::LowerArmRight, int(Bone::UpperArmRight), "LowerArm.R", {0.f, -0.22f, 0.f}},
    {Bone::HandRight, int(Bone::LowerArmRight), "Hand.R", {0.f, -0.2f, 0.f}},
    {Bone::UpperLegLeft, int(Bone::Hips), "UpperLeg.L", {-0.1f, -0.04f, 0.f}},
    {Bone::LowerLegLeft, int(Bone::UpperLegLeft), "LowerLeg.L", {0.f, -0.28f, 0.f}},
    {Bone::FootLeft, int(Bone::LowerLegLeft), "Foot.L", {0.f, -0.27f, 0.f}},
    {Bone::UpperLegRight, int(Bone::Hips), "UpperLeg.R", {0.1f, -0.04f, 0.f}},
    {Bone::LowerLegRight, int(Bone::UpperLegRight), "LowerLeg.R", {0.f, -0.28f, 0.f}},
    {Bone::FootRight, int(Bone::LowerLegRight), "Foot.R", {0.f, -0.27f, 0.f}},
};

// One visible mesh, placed in the space of the bone that carries it, so it follows that bone
// without being posed itself.
struct PartDef {
    Bone bone;
    const char* name;
    const char* mesh;
    Vec3 size;
    Vec3 offset;
    Vec3 euler;
    float radius;
    uint8_t paint;
};

// The first five follow the figure's colour fields; the last three have fixed colours in ColorOf.
enum Paint : uint8_t { Skin, Shirt, Pants, Shoes, Cap, Dark, Cheek, White };

// A limb segment of `length` and thickness `w` hanging from its joint, rounded into a capsule.
constexpr PartDef LimbPart(Bone bone, const char* name, float length, float w, uint8_t paint) {
    // The box is longer than the segment by w, half of it past each joint, so neighbouring
    // segments overlap and a bent joint shows no gap. A sleeve of length 0.22 and thickness 0.14
    // is 0.36 tall and centred at -0.11, reaching from 0.07 above the shoulder to 0.07 below the
    // elbow.
    return {bone,     name, "roundedBox", {w, length + w, w}, {0.f, -length * 0.5f, 0.f}, {0.f, 0.f, 0.f},
            w * 0.5f, paint};
}

// A big round head on a short body: the proportions of a toy.
constexpr PartDef Outfit[] = {
    {Bone::Hips, "Pelvis", "roundedBox", {0.38f, 0.2f, 0.27f}, {0.f, -0.01f, 0.f}, {}, 0.1f, Pants},
    {Bone::Spine, "Torso", "roundedBox", {0.42f, 0.42f, 0.3f}, {0.f, 0.19f, 0.f}, {}, 0.14f, Shirt},
    {Bone::Head, "Face", "sphere", {0.64f, 0.62f, 0.62f}, {0.f, 0.29f, 0.f}, {}, 0.f, Skin},
    {Bone::Head, "Ear.L", "sphere", {0.08f, 0.12f, 0.09f}, {-0.31f, 0.27f, 0.f}, {}, 0.f, Skin},
    {Bone::Head, "Ear.R", "sphere", {0.08f, 0.12f, 0.09f}, {0.31f, 0.27f, 0.f}, {}, 0.f, Skin},
    {Bone::Head, "Cap", "sphere", {0.68f, 0.48f, 0.68f}, {0.f, 0.39f, -0.01f}, {}, 0.f, Cap},
    {Bone::Head,
     "Brim",
     "roundedBox",
     {0.42f, 0.055f, 0.27f},
     {0.f, 0.43f, 0.29f},
     {8.f, 0.f, 0.f},
     0.027f,
     Cap},
    {Bone::Head, "Eye.L", "sphere", {0.08f, 0.115f, 0.06f}, {-0.11f, 0.27f, 0.285f}, {}, 0.f, Dark},
    {Bone::Head, "Eye.R", "sphere", {0.08f, 0.115f, 0.06f}, {0.11f, 0.27f, 0.285f}, {}, 0.f, Dark},
    {Bone::Head, "Glint.L", "sphere", {0.03f, 0.035f, 0.02f}, {-0.095f, 0.295f, 0.312f}, {}, 0.f, White},
    {Bone::Head, "Glint.R", "sphere", {0.03f, 0.035f, 0.02f}, {0.125f, 0.295f, 0.312f}, {}, 0.f, White},
    {Bone::Head, "Cheek.L", "sphere", {0.09f, 0.055f, 0.03f}, {-0.19f, 0.2f, 0.235f}, {}, 0.f, Cheek},
    {Bone::Head, "Cheek.R", "sphere", {0.09f, 0.055f, 0.03f}, {0.19f, 0.2f, 0.235f}, {}, 0.f, Cheek},
    {Bone::Head, "Mouth", "sphere", {0.08f, 0.03f, 0.03f}, {0.f, 0.17f, 0.29f}, {}, 0.f, Dark},
    LimbPart(Bone::UpperArmLeft, "Sleeve.L", 0.22f, 0.14f, Shirt),
    LimbPart(Bone::LowerArmLeft, "Forearm.L", 0.2f, 0.115f, Skin),
    {Bone::HandLeft, "Fist.L", "sphere", {0.14f, 0.14f, 0.14f}, {}, {}, 0.f, Skin},
    LimbPart(Bone::UpperArmRight, "Sleeve.R", 0.22f, 0.14f, Shirt),
    LimbPart(Bone::LowerArmRight, "Forearm.R", 0.2f, 0.115f, Skin),
    {Bone::HandRight, "Fist.R", "sphere", {0.14f, 0.14f, 0.14f}, {}, {}, 0.f, Skin},
    LimbPart(Bone::UpperLegLeft, "Thigh.L", 0.28f, 0.17f, Pants),
    LimbPart(Bone::LowerLegLeft, "Shin.L", 0.27f, 0.15f, Pants),
    {Bone::FootLeft, "Shoe.L", "roundedBox", {0.16f, 0.11f, 0.27f}, {0.f, -0.015f, 0.05f}, {}, 0.05f, Shoes},
    LimbPart(Bone::UpperLegRight, "Thigh.R", 0.28f, 0.17f, Pants),
    LimbPart(Bone::LowerLegRight, "Shin.R", 0.27f, 0.15f, Pants),
    {Bone::FootRight, "Shoe.R", "roundedBox", {0.16f, 0.11f, 0.27f}, {0.f, -0.015f, 0.05f}, {}, 0.05f, Shoes},
};

// A two-bone chain with its IK goal and bend direction. The arms must stay first in the table,
// left then right, because the hand methods use a Hand's number as the index.
struct LimbDef {
    Bone upper, lower, end;
    AvatarIKGoal goal;
    Vec3 pole;
};

// Elbows bend down, out and back; knees forward.
const LimbDef Limbs[] = {
    {Bone::UpperArmLeft, Bone::LowerArmLeft, Bone::HandLeft, AvatarIKGoal::LeftHand, {-0.8f, -1.f, -0.3f}},
    {Bone::UpperArmRight, Bone::LowerArmRight, Bone::HandRight, AvatarIKGoal::RightHand, {0.8f, -1.f, -0.3f}},
    {Bone::UpperLegLeft, Bone::LowerLegLeft, Bone::FootLeft, AvatarIKGoal::LeftFoot, {0.f, 0.f, 1.f}},
    {Bone::UpperLegRight, Bone::LowerLegRight, Bone::FootRight, AvatarIKGoal::RightFoot, {0.f, 0.f, 1.f}},
};

size_t Index(Bone b) {
    return size_t(b);
}

// Turns `bone` so that its child at `from` would sit at `to`.
void Aim(Transform& bone, const Vec3& from, const Vec3& to) {
    const Vec3 origin = bone.Position();
    const Vec3 a = math::Normalize(from - origin), b = math::Normalize(to - origin);
    // A child or target lying on the joint itself gives no direction to turn to, so the bone keeps
    // its rotation.
    if (a == math::Zero || b == math::Zero) return;
    // The turn is between world directions, so it goes in front of the bone's world rotation.
    bone.SetRotation(math::Sanitize(glm::rotation(a, b) * bone.Rotation()));
}

// math::Euler without the turns about axes the pose leaves at zero (most bones swing about one):
// a turn by zero is the identity, so the rotation comes out the same for a third of the sines.
Quat PoseRotation(const Vec3& degrees) {
    // The factors must stay in the order y, x, z: turns about different axes do not commute, so
    // another order would change poses that use two of them, such as the arms with x and z.
    Quat q = math::Identity;
    if (degrees.y != 0.f) q = math::AngleAxis(degrees.y, math::Up);
    if (degrees.x != 0.f) q = q * math::AngleAxis(degrees.x, math::Right);
    if (degrees.z != 0.f) q = q * math::AngleAxis(degrees.z, math::Forward);
    return q;
}

int ParameterId(std::string_view name) {
    return Animator::StringToHash(name);
}

}  // namespace

// Adds plain angles without normalising, so the caller's weights decide the result. With a quarter
// of the run and no breath, the spine leans 0.25 * 10 = 2.5 degrees; a full hit on top brings it
// to 2.5 - 22 = -19.5.
void CharacterFigure::Pose::Add(const Pose& other, float weight) {
    for (size_t i = 0; i < angles.size(); ++i) angles[i] += other.angles[i] * weight;
    hipsOffset += other.hipsOffset * weight;
}

void CharacterFigure::Awake() {
    animator_ = GetComponent<Animator>();
    if (!animator_) animator_ = gameObject().AddComponent<Animator>();
    static const int speedId = ParameterId(SpeedParameter);
    // A Speed of exactly 0 counts as not set yet and becomes 1. That is done only here: a 0 set
    // later stays and stops the run cycle.
    if (animator_->GetFloat(speedId) == 0.f) animator_->SetFloat(speedId, 1.f);
    Build();
}

void CharacterFigure::Build() {
    Scene& s = scene();
    for (const BoneDef& boneDef : Skeleton) {
        // Root bones hang from the figure's own object, so moving that object moves the whole
        // figure.
        Transform* parent = boneDef.parent == NoParent ? &transform() : bones_[size_t(boneDef.parent)].Get();
        GameObject* go = s.CreateGameObject(boneDef.name, parent);
        go->transform().SetLocalPosition(boneDef.position);
        bones_[Index(boneDef.bone)] = &go->transform();
        // Kept because ApplyPose places the hips relative to their rest position.
        restPositions_[Index(boneDef.bone)] = boneDef.position;
    }
    for (const PartDef& partDef : Outfit) {
        GameObject* go = s.CreateGameObject(partDef.name, bones_[Index(partDef.bone)].Get());
        go->transform().SetLocalPosition(partDef.offset);
        go->transform().SetLocalRotation(math::Euler(partDef.euler));
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = partDef.mesh;
        r->size = partDef.size;
        r->cornerRadius = partDef.radius;
        r->color = ColorOf(partDef.paint);
        // The paint is remembered with the renderer so that RefreshColors can work out the part's
        // colour again.
        parts_.push_back({r, partDef.paint});
    }
    // These are the colours the parts have just been given, so the first RefreshColors does
    // nothing unless a field has changed since.
    appliedColors_ = {skinColor, shirtColor, pantsColor, shoeColor, capColor};
    // This has to come after the skeleton loop, since the Spine bone does not exist before it.
    // Empty handles are skipped.
    for (const Handle<Transform>& item : carried)
        if (Transform* t = item.Get()) t->SetParent(bones_[Index(Bone::Spine)].Get(), true);
    // A shadow already on the object is kept with its own size.
    if (blobShadow && !GetComponent<BlobShadow>()) {
        auto* shadow = gameObject().AddComponent<BlobShadow>();
        shadow->size = Vec2(0.8f, 0.65f);
    }
}

Color CharacterFigure::ColorOf(uint8_t paint) const {
    // Mostly lit from the side and darkened toward the bottom by the meshes' baked occlusion: a little
    // lift keeps the outfit as bright as its colours say.
    constexpr float Lift = 1.2f;
    // Alpha is left alone. Nothing is clamped here, so a channel of 0.9 comes out as 1.08.
    const auto lifted = [](const Color& c) { return Color(c.r * Lift, c.g * Lift, c.b * Lift, c.a); };
    switch (paint) {
        case Skin:
            return lifted(skinColor);
        case Shirt:
            return lifted(shirtColor);
        case Pants:
            return lifted(pantsColor);
        case Shoes:
            return lifted(shoeColor);
        case Cap:
            return lifted(capColor);
        case Dark:
            return Color::FromRgb(0x262A36);
        case Cheek:
            return Color::FromRgb(0xFF9E9E);
        default:
            return Color::White();
    }
}

void CharacterFigure::RefreshColors() {
    // Compares the unlifted fields, in the same order as the list in Build. A colour field left
    // out of either list could change without the parts following it.
    const std::array<Color, 5> wanted = {skinColor, shirtColor, pantsColor, shoeColor, capColor};
    if (wanted == appliedColors_) return;
    appliedColors_ = wanted;
    for (const Part& part : parts_)
        if (MeshRenderer* r = part.renderer.Get()) r->color = ColorOf(part.paint);
}

Transform* CharacterFigure::GetBone(Bone bone) const {
    // Count is a valid enum value but no bone; the test keeps it from indexing past the array.
    return bone < Bone::Count ? bones_[Index(bone)].Get() : nullptr;
}

// Adds the two segment lengths measured between world positions, so the reach includes scale but
// does not depend on how far the elbow is bent. At scale 1 it is 0.22 + 0.2 = 0.42. It is 0 when a
// bone is gone.
float CharacterFigure::ArmReach(Hand hand) const {
    const LimbDef& limb = Limbs[size_t(hand)];
    const Transform *upper = GetBone(limb.upper), *lower = GetBone(limb.lower), *end = GetBone(limb.end);
    if (!upper || !lower || !end) return 0.f;
    return glm::length(lower->Position() - upper->Position()) +
           glm::length(end->Position() - lower->Position());
}

void CharacterFigure::SetIKTarget(Hand hand, Handle<Transform> target, float weight) {
    // The mask keeps the index at 0 or 1 whatever number the enum holds.
    const size_t h = size_t(hand) & 1u;
    handTargets_[h] = std::move(target);
    // A non-finite weight becomes 0 rather than reaching the blends in SolveLimb, where it would
    // spoil the arm's rotations.
    handWeights_[h] = std::isfinite(weight) ? math::Clamp01(weight) : 0.f;
    handTargetSet_[h] = true;
}

void CharacterFigure::ClearIKTarget(Hand hand) {
    const size_t h = size_t(hand) & 1u;
    handTargetSet_[h] = false;
    handTargets_[h].Reset();
    // Takes back the weights FeedHandTargets last wrote. The goal's position can stay, since
    // SolveLimb ignores a goal whose weights are both 0.
    if (Animator* a = animator_.Get()) {
        a->SetIKPositionWeight(Limbs[h].goal, 0.f);
        a->SetIKRotationWeight(Limbs[h].goal, 0.f);
    }
}

void CharacterFigure::FeedHandTargets(Animator& animator) {
    for (size_t h = 0; h < 2; ++h) {
        // A hand without a direct target is passed over, which leaves alone any goal set on the
        // Animator by other code.
        if (!handTargetSet_[h]) continue;
        const Transform* target = handTargets_[h].Get();
        // A lost target ends the hold for good: the hand returns to the pose and stays there until
        // SetIKTarget is called again.
        if (!target || target->gameObject().IsDestroyed()) {
            ClearIKTarget(Hand(h));
            continue;
        }
        const AvatarIKGoal goal = Limbs[h].goal;
        animator.SetIKPosition(goal, target->Position());
        animator.SetIKRotation(goal, target->Rotation());
        animator.SetIKPositionWeight(goal, handWeights_[h]);
        animator.SetIKRotationWeight(goal, handWeights_[h]);
    }
}

CharacterFigure::Pose CharacterFigure::IdlePose() const {
    // Runs from -1 to 1 and back about every 2.9 seconds and drives all the movement of this pose.
    const float breath = std::sin(TwoPi * 0.35f * idleTime_);
    Pose p;
    p.angles[Index(Bone::Spine)] = {1.5f * breath, 0.f, 0.f};
    p.angles[Index(Bone::Head)] = {-1.f * breath, 0.f, 0.f};
    // The z angles mirror each other to hold both arms a little away from the body. The negative x
    // at the elbows folds the forearms forward.
    p.angles[Index(Bone::UpperArmLeft)] = {3.f, 0.f, -7.f - 1.5f * breath};
    p.angles[Index(Bone::UpperArmRight)] = {3.f, 0.f, 7.f + 1.5f * breath};
    p.angles[Index(Bone::LowerArmLeft)] = {-14.f, 0.f, 0.f};
    p.angles[Index(Bone::LowerArmRight)] = {-14.f, 0.f, 0.f};
    p.angles[Index(Bone::LowerLegLeft)] = {3.f, 0.f, 0.f};
    p.angles[Index(Bone::LowerLegRight)] = {3.f, 0.f, 0.f};
    p.hipsOffset = {0.f, 0.004f * breath, 0.f};
    return p;
}

CharacterFigure::Pose CharacterFigure::RunPose() const {
    // Positive x turns a hanging limb backwards, a raised one (spine, head) forwards.
    const float s = std::sin(runPhase_), c = std::cos(runPhase_);
    Pose p;
    // The twists add up down the tree: with s at 1 the hips turn 7 degrees, the chest 7 - 14 = -7,
    // and the head about 0, so the face keeps looking ahead while the body swings.
    p.angles[Index(Bone::Hips)] = {0.f, 7.f * s, 0.f};
    p.angles[Index(Bone::Spine)] = {10.f, -14.f * s, 0.f};
    p.angles[Index(Bone::Head)] = {-6.f, 7.f * s, 0.f};
    // The legs swing in opposition around a slight forward bias: with s at 1 the left thigh is at
    // -45, forward, and the right at 35, backward.
    p.angles[Index(Bone::UpperLegLeft)] = {-5.f - 40.f * s, 0.f, 0.f};
    p.angles[Index(Bone::UpperLegRight)] = {-5.f + 40.f * s, 0.f, 0.f};
    // A knee folds most while its leg swings forward.
    p.angles[Index(Bone::LowerLegLeft)] = {12.f + 65.f * std::max(0.f, c), 0.f, 0.f};
    // Half a cycle after the left knee, hence the changed sign. At phase 0 the left knee is at 77
    // degrees and the right at 12; at half a cycle they have swapped.
    p.angles[Index(Bone::LowerLegRight)] = {12.f + 65.f * std::max(0.f, -c), 0.f, 0.f};
    p.angles[Index(Bone::FootLeft)] = {-8.f + 20.f * s, 0.f, 0.f};
    p.angles[Index(Bone::FootRight)] = {-8.f - 20.f * s, 0.f, 0.f};
    // Each arm swings against the leg on its own side: with s at 1 the left arm is back while the
    // left leg is forward.
    p.angles[Index(Bone::UpperArmLeft)] = {42.f * s, 0.f, -10.f};
    p.angles[Index(Bone::UpperArmRight)] = {-42.f * s, 0.f, 10.f};
    p.angles[Index(Bone::LowerArmLeft)] = {-80.f - 10.f * s, 0.f, 0.f};
    p.angles[Index(Bone::LowerArmRight)] = {-80.f + 10.f * s, 0.f, 0.f};
    // Highest when the legs pass each other, twice a cycle.
    p.hipsOffset = {0.f, -0.02f + 0.035f * std::cos(2.f * runPhase_), 0.f};
    return p;
}

// A fixed offset meant to be added over the idle and run blend, not to replace it. All its timing
// comes from HitWeight, and a negative weight tips the figure the other way.
CharacterFigure::Pose CharacterFigure::HitPose() const {
    Pose p;
    p.angles[Index(Bone::Spine)] = {-22.f, 0.f, 4.f};
    p.angles[Index(Bone::Head)] = {-16.f, 0.f, -6.f};
    p.angles[Index(Bone::UpperArmLeft)] = {-45.f, 0.f, -35.f};
    p.angles[Index(Bone::UpperArmRight)] = {-45.f, 0.f, 35.f};
    p.angles[Index(Bone::LowerArmLeft)] = {-25.f, 0.f, 0.f};
    p.angles[Index(Bone::LowerArmRight)] = {-25.f, 0.f, 0.f};
    p.angles[Index(Bone::UpperLegLeft)] = {-14.f, 0.f, 0.f};
    p.angles[Index(Bone::LowerLegLeft)] = {18.f, 0.f, 0.f};
    p.hipsOffset = {0.f, -0.03f, -0.06f};
    return p;
}

// Advances the hit clock as well as reading it, so it must be called once a frame; a second call
// would play the stagger faster.
float CharacterFigure::HitWeight(float dt) {
    constexpr float Rise = 0.08f;
    float shot = 0.f;
    if (hitTime_ >= 0.f) {
        hitTime_ += dt;
        // Time since the peak, negative while still rising. At 0.04 seconds after the trigger the
        // weight is 0.5, at 0.08 it is 1, and 0.2 later it is about -0.07, a small swing past the
        // rest pose.
        const float t = hitTime_ - Rise;
        // Snaps back, then settles with a small wobble.
        shot = t < 0.f ? hitTime_ / Rise : std::exp(-6.f * t) * std::cos(9.f * t);
        // By now the decay is down to about 0.0025, so stopping here makes no visible jump.
        if (t > 1.f) hitTime_ = -1.f;
    }
    // The maximum is taken only during a hold; against a hold of 0 it would cut off the negative
    // half of the wobble.
    return hitHold_ > 0.f ? std::max(hitHold_, shot) : shot;
}

void CharacterFigure::ApplyPose(const Pose& pose) {
    for (size_t i = 0; i < bones_.size(); ++i) {
        Transform* b = bones_[i].Get();
        if (!b) continue;
        const Quat rotation = PoseRotation(pose.angles[i]);
        // Every write marks the bone's whole subtree changed: a bone given last frame's rotation,
        // and not turned by the IK since, is left alone (a standing figure holds most bones still).
        PosedBone& posed = posed_[i];
        if (rotation == posed.requested && b->LocalRotation() == posed.stored) continue;
        b->SetLocalRotation(rotation);
        // The rotation is read back because the test above is exact and must compare with what the
        // bone really holds.
        posed = {rotation, b->LocalRotation()};
    }
    if (Transform* hips = bones_[Index(Bone::Hips)].Get()) {
        // Counted from the rest position each time, so the offset cannot pile up over frames.
        const Vec3 position = restPositions_[Index(Bone::Hips)] + pose.hipsOffset;
        if (hips->LocalPosition() != position) hips->SetLocalPosition(position);
    }
}

void CharacterFigure::SolveLimb(Bone upperBone, Bone lowerBone, Bone endBone, const Vec3& pole,
                                const Animator::IKGoalState& goal) {
    // With no weight the limb keeps its pose and the solver is not run.
    if (goal.positionWeight <= 0.f && goal.rotationWeight <= 0.f) return;
    Transform *upper = GetBone(upperBone), *lower = GetBone(lowerBone), *end = GetBone(endBone);
    if (!upper || !lower || !end) return;
    if (goal.positionWeight > 0.f) {
        const Vec3 root = upper->Position(), joint = lower->Position(), tip = end->Position();
        // Weight moves the target, not the resulting angles: at 0.5 the limb reaches for the point
        // halfway between its posed tip and the goal.
        const Vec3 target = glm::mix(tip, goal.position, goal.positionWeight);
        const TwoBoneIK::Result r =
            TwoBoneIK::Solve(root, target, glm::length(joint - root), glm::length(tip - joint),
                             transform().TransformDirection(pole));
        Aim(*upper, joint, r.joint);
        // Turning the upper bone has carried the lower one and the end along, so the end's
        // position must be read again here; the tip saved above is out of date.
        Aim(*lower, end->Position(), r.end);
    }
    // Comes after the bends, which also turn the end bone as their child and would undo a rotation
    // set earlier.
    if (goal.rotationWeight > 0.f)
        end->SetRotation(glm::slerp(end->Rotation(), goal.rotation, goal.rotationWeight));
}

void CharacterFigure::LateUpdate() {
    static const int movingId = ParameterId(IsMovingParameter);
    static const int hitId = ParameterId(IsHitParameter);
    static const int speedId = ParameterId(SpeedParameter);
    const float dt = Time::DeltaTime();
    Animator* animator = animator_.Get();

    const bool moving = animator && animator->GetBool(movingId);
    // A negative Speed is taken as 0, so the cycle can stop but not run backwards.
    const float speed = animator ? std::max(animator->GetFloat(speedId), 0.f) : 1.f;
    // At the default rate of 6 a full change takes a sixth of a second, ten frames at 60 a second.
    movingBlend_ = math::MoveTowards(movingBlend_, moving ? 1.f : 0.f, blendSpeed * dt);
    // The phase advances while standing too. Wrapping at a full turn does not show, because
    // RunPose uses it only through sines and cosines.
    runPhase_ = std::fmod(runPhase_ + dt * runCycleRate * speed * TwoPi, TwoPi);
    // 1000 seconds hold exactly 350 breaths at 0.35 a second, so the wrap is seamless; another
    // breathing rate needs a wrap that also holds whole breaths.
    idleTime_ = std::fmod(idleTime_ + dt, 1000.f);
    // A new trigger restarts the stagger even if one is still playing. It comes before HitWeight,
    // so the rise begins in this frame.
    if (animator && animator->ConsumeTrigger(hitId)) hitTime_ = 0.f;
    // A held hit takes a tenth of a second to fade fully in or out.
    hitHold_ = math::MoveTowards(hitHold_, animator && animator->GetBool(hitId) ? 1.f : 0.f, 10.f * dt);

    Pose pose;
    pose.Add(IdlePose(), 1.f - movingBlend_);
    pose.Add(RunPose(), movingBlend_);
    // The idle and run weights add up to 1, and the hit comes on top without reducing them.
    pose.Add(HitPose(), HitWeight(dt));
    ApplyPose(pose);
    RefreshColors();

    // A figure whose Animator is gone still gets its idle pose and colours, but no IK.
    if (!animator) return;
    // Targets are read after ApplyPose, because one that hangs under a bone, such as a grip on a
    // carried gun, has just moved with it. They are handed over before the IK pass, and the goals
    // are read back only after it.
    FeedHandTargets(*animator);
    animator->RunIKPass(0);
    for (const LimbDef& limbDef : Limbs)
        SolveLimb(limbDef.upper, limbDef.lower, limbDef.end, limbDef.pole, animator->GetIKGoal(limbDef.goal));
}
