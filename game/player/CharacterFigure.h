#pragma once
// The runner character: a chunky cartoon figure built from rounded primitive meshes on a small bone
// tree, posed procedurally each frame from the Animator on the same object:
//   "IsMoving" (bool)   run cycle, else idle breathing
//   "Speed" (float)     run cycle rate, 1 by default
//   "IsHit" (trigger)   a stagger that settles in about half a second; as a bool, held while true
// After posing it runs the Animator's IK pass (so IKController can set goals) and bends each limb
// with a goal weight toward it: hands onto the gun's grip points, feet onto steps. Code may also give
// hand targets directly with SetIKTarget. Fields are the outfit colours; the figure is about 1.75 units
// tall at scale 1, standing on its object's origin and facing its +z.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"

namespace engine {
class MeshRenderer;
}

class CharacterFigure final : public engine::Component {
public:
    enum class Bone : uint8_t {
        Hips,
        Spine,
        Head,
        UpperArmLeft,
        LowerArmLeft,
        HandLeft,
        UpperArmRight,
        LowerArmRight,
        HandRight,
        UpperLegLeft,
        LowerLegLeft,
        FootLeft,
        UpperLegRight,
        LowerLegRight,
        FootRight,
        Count
    };
    enum class Hand : uint8_t { Left, Right };

    static constexpr std::string_view IsMovingParameter = "IsMoving";
    static constexpr std::string_view IsHitParameter = "IsHit";
    static constexpr std::string_view SpeedParameter = "Speed";

    engine::Color skinColor = engine::Color::FromRgb(0xFFDCC2);
    engine::Color shirtColor = engine::Color::FromRgb(0x2E9BFF);
    engine::Color pantsColor = engine::Color::FromRgb(0x33407A);
    engine::Color shoeColor = engine::Color::FromRgb(0xF5F5F5);
    engine::Color capColor = engine::Color::FromRgb(0xFF4D4D);
    float runCycleRate = 1.5f;  // strides (left and right) per second at Speed 1
    float blendSpeed = 6.f;     // how fast it eases between idle and running, per second
    bool blobShadow = true;     // adds a BlobShadow under its feet when built
    // Objects the figure carries against its chest (the gun's parent): moved under the Spine bone when
    // the figure is built, keeping their pose, so they sway with the body. Bones are made at run time,
    // so this is how a template hangs its own objects on them.
    std::vector<engine::Handle<engine::Transform>> carried;

    template <class V>
    void Reflect(V& v) {
        v("skinColor", skinColor);
        v("shirtColor", shirtColor);
        v("pantsColor", pantsColor);
        v("shoeColor", shoeColor);
        v("capColor", capColor);
        v("runCycleRate", runCycleRate, engine::FieldMarks::Ranged(0.f, 5.f));
        v("blendSpeed", blendSpeed, engine::FieldMarks::Ranged(0.1f, 50.f));
        v("blobShadow", blobShadow);
        v("carried", carried);
    }

    // Pulls a hand to `target` each frame with `weight` (0..1) until cleared or the target is gone.
    void SetIKTarget(Hand hand, engine::Handle<engine::Transform> target, float weight = 1.f);
    void ClearIKTarget(Hand hand);

    engine::Transform* GetBone(Bone bone) const;
    engine::Animator* GetAnimator() const { return animator_.Get(); }
    // Shoulder to hand, at the object's scale.
    float ArmReach(Hand hand) const;

    // Late in the frame, so that targets moved in other LateUpdates are where they end up.
    int ExecutionOrder() const override { return 1000; }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    struct Part {
        engine::Handle<engine::MeshRenderer> renderer;
        uint8_t paint;  // which colour it wears
    };
    // Angles (degrees, Euler) for every bone and the hips' lift, blended between poses.
    struct Pose {
        std::array<engine::Vec3, size_t(Bone::Count)> angles{};
        engine::Vec3 hipsOffset{0.f};
        void Add(const Pose& other, float weight);
    };

    // The rotation the pose last gave a bone, and what the bone stored of it.
    struct PosedBone {
        engine::Quat requested{0.f, 0.f, 0.f, 0.f};  // never a rotation: the first pose is written
        engine::Quat stored{0.f, 0.f, 0.f, 0.f};
    };

    void Build();
    Pose IdlePose() const;
    Pose RunPose() const;
    Pose HitPose() const;
    float HitWeight(float dt);
    void ApplyPose(const Pose& pose);
    void FeedHandTargets(engine::Animator& animator);
    // Bends upper-lower-end toward the goal; `pole` is the bend direction in the figure's space.
    void SolveLimb(Bone upper, Bone lower, Bone end, const engine::Vec3& pole,
                   const engine::Animator::IKGoalState& goal);
    void RefreshColors();
    engine::Color ColorOf(uint8_t paint) const;

    engine::Handle<engine::Animator> animator_;
    std::array<engine::Handle<engine::Transform>, size_t(Bone::Count)> bones_{};
    std::array<engine::Vec3, size_t(Bone::Count)> restPositions_{};
    std::array<PosedBone, size_t(Bone::Count)> posed_{};
    std::vector<Part> parts_;
    std::array<engine::Handle<engine::Transform>, 2> handTargets_{};
    std::array<float, 2> handWeights_{};
    std::array<bool, 2> handTargetSet_{};
    std::array<engine::Color, 5> appliedColors_{};
    float movingBlend_ = 0.f;
    float runPhase_ = 0.f;  // radians
    float idleTime_ = 0.f;
    float hitTime_ = -1.f;  // seconds since the last hit trigger; negative: none running
    float hitHold_ = 0.f;   // weight of a held hit
};
