/*
 * Keeps an animated figure's parameters in one flat list keyed by hashed name, and its IK goals in
 * a fixed array. Writes go through Slot, which adds or retypes an entry; reads go through Find,
 * which adds nothing, so an unknown id or a mismatched kind reads as false or 0. Non-finite
 * floats, positions and weights are logged and dropped, leaving the previous value in place.
 */
#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

int Animator::StringToHash(std::string_view name) {
    // FNV-1a: stable across runs and platforms, unlike std::hash.
    uint32_t hash = 2166136261u;
    for (const char c : name) {
        hash ^= static_cast<uint8_t>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

// The reference holds until a later call adds an entry, since the vector may then move. Retyping
// keeps the old number, so callers assign the value at once.
Animator::Parameter& Animator::Slot(int id, Kind kind) {
    for (Parameter& p : parameters_)
        if (p.id == id) {
            p.kind = kind;
            return p;
        }
    return parameters_.emplace_back(Parameter{id, kind, 0.f});
}

const Animator::Parameter* Animator::Find(int id) const {
    for (const Parameter& p : parameters_)
        if (p.id == id) return &p;
    return nullptr;
}

bool Animator::GetBool(int id) const {
    const Parameter* p = Find(id);
    return p && p->kind == Kind::Bool && p->value != 0.f;
}

void Animator::SetFloat(int id, float value) {
    if (!std::isfinite(value)) {
        LogError("Animator on ", gameObject().Path(), ": refused a non-finite float parameter");
        return;
    }
    Slot(id, Kind::Float).value = value;
}

float Animator::GetFloat(int id) const {
    const Parameter* p = Find(id);
    return p && p->kind == Kind::Float ? p->value : 0.f;
}

void Animator::ResetTrigger(int id) {
    // Looking first keeps a reset from adding an unknown id or turning a bool into a trigger.
    if (const Parameter* p = Find(id); p && p->kind == Kind::Trigger) Slot(id, Kind::Trigger).value = 0.f;
}

bool Animator::IsTriggerSet(int id) const {
    const Parameter* p = Find(id);
    return p && p->kind == Kind::Trigger && p->value != 0.f;
}

bool Animator::ConsumeTrigger(int id) {
    if (!IsTriggerSet(id)) return false;
    Slot(id, Kind::Trigger).value = 0.f;
    return true;
}

void Animator::SetIKPosition(AvatarIKGoal goal, const Vec3& position) {
    if (!math::IsFinite(position)) {
        LogError("Animator on ", gameObject().Path(), ": refused a non-finite IK position");
        return;
    }
    goals_[Index(goal)].position = position;
}

void Animator::SetIKRotation(AvatarIKGoal goal, const Quat& rotation) {
    goals_[Index(goal)].rotation = math::Sanitize(rotation);
}

void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
    SetWeight(goals_[Index(goal)].positionWeight, weight);
}

void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
    SetWeight(goals_[Index(goal)].rotationWeight, weight);
}

void Animator::SetWeight(float& target, float weight) const {
    // Checked before the clamp because NaN compares false with both bounds and would pass through
    // it.
    if (!std::isfinite(weight)) {
        LogError("Animator on ", gameObject().Path(), ": refused a non-finite IK weight");
        return;
    }
    target = std::clamp(weight, 0.f, 1.f);
}

}  // namespace engine
