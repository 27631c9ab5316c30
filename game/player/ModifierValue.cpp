/*
 * Runs a base value through its modifiers in list order, each taking the previous one's result,
 * and caches the outcome. A tick, an accepted new base and a full clear all recompute it through
 * UpdateFinalValue.
 */
#include "game/player/ModifierValue.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "game/support/GenericUtilities.h"

namespace TavikGames::Utilities::ModifierValue {

namespace {
float SafeInitialValue(float value) {
    if (std::isfinite(value)) return value;
    engine::LogError("ModifierValue: non-finite initial value ", value, ", using 0");
    return 0.f;
}
}  // namespace

ModifierValue::ModifierValue(float initialValue)
    : baseValue_(SafeInitialValue(initialValue)), finalValue_(baseValue_) {}

int ModifierValue::FinalValueAsInt() const { return GenericUtilities::FloorToInt(finalValue_); }

void ModifierValue::Update() {
    for (const auto& modifier : modifiers_) modifier->OnUpdate();
    // Backwards, so that erasing element i does not shift the elements still to be checked.
    for (size_t i = modifiers_.size(); i-- > 0;)
        if (modifiers_[i]->KillFlag()) modifiers_.erase(modifiers_.begin() + static_cast<std::ptrdiff_t>(i));
    UpdateFinalValue();
}

void ModifierValue::SetBaseValue(float baseValue) {
    if (!std::isfinite(baseValue)) {
        engine::LogError("ModifierValue: refused non-finite base value ", baseValue, ", keeping ", baseValue_);
        return;
    }
    baseValue_ = baseValue;
    UpdateFinalValue();
}

void ModifierValue::KillAllModifiers() {
    modifiers_.clear();
    UpdateFinalValue();
}

void ModifierValue::UpdateFinalValue() {
    float value = baseValue_;
    for (const auto& modifier : modifiers_) value = modifier->ApplyModifier(value);
    // A difference within the tolerance is neither stored nor raised. The next result is compared
    // with the older cached value, so small steps can add up to a change.
    if (engine::math::Approximately(value, finalValue_)) return;
    finalValue_ = value;
    OnValueChanged.Raise(value);
}

}  // namespace TavikGames::Utilities::ModifierValue
