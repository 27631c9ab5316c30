#pragma once
// Animation parameters and limb IK goals of an animated figure. Game code writes parameters by
// name, or by the id of a name resolved once; the figure reads them when it poses itself and,
// during its IK pass, raises OnAnimatorIK so that listeners set the goals of that pass.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine {

enum class AvatarIKGoal : int32_t { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };

class Animator final : public Component {
public:
    struct IKGoalState {
        Vec3 position{0.f};
        Quat rotation{1.f, 0.f, 0.f, 0.f};
        float positionWeight = 0.f;
        float rotationWeight = 0.f;
    };

    // Stable id of a parameter name (the same text gives the same id in every run).
    static int StringToHash(std::string_view name);

    void SetBool(int id, bool value) { Slot(id, Kind::Bool).value = value ? 1.f : 0.f; }
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    bool GetBool(int id) const;
    void SetFloat(int id, float value);
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    float GetFloat(int id) const;
    // A trigger stays set until the figure consumes it (or it is reset).
    void SetTrigger(int id) { Slot(id, Kind::Trigger).value = 1.f; }
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void ResetTrigger(int id);
    bool IsTriggerSet(int id) const;
    // True once per SetTrigger; the figure calls it when it starts the triggered motion.
    bool ConsumeTrigger(int id);

    // Weights are clamped to [0, 1]; non-finite values are refused (logged).
    void SetIKPosition(AvatarIKGoal goal, const Vec3& position);
    void SetIKRotation(AvatarIKGoal goal, const Quat& rotation);
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    const IKGoalState& GetIKGoal(AvatarIKGoal goal) const { return goals_[Index(goal)]; }

    // Called by the figure once per pose and layer, before it solves the limbs.
    void RunIKPass(int layerIndex) { OnAnimatorIK.Raise(layerIndex); }
    Event<int> OnAnimatorIK;

private:
    enum class Kind : uint8_t { Bool, Float, Trigger };
    struct Parameter {
        int id;
        Kind kind;
        float value;
    };
    static size_t Index(AvatarIKGoal goal) { return static_cast<size_t>(goal) & 3u; }
    Parameter& Slot(int id, Kind kind);
    const Parameter* Find(int id) const;
    void SetWeight(float& target, float weight) const;

    std::vector<Parameter> parameters_;
    std::array<IKGoalState, 4> goals_{};
};

}  // namespace engine
