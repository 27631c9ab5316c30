/*
 * Folds the modifiers over the base value in list order and announces a result that differs from
 * the stored one. Changing the base or clearing the list recomputes at once without ticking
 * anything, while the per-frame update also ticks the modifiers and drops the dead.
 */
#include "game/support/ModifierValue.h"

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

// The final value copies the base member, which works because the base is declared, and so
// initialised, first.
ModifierValue::ModifierValue(float initialValue)
    : baseValue_(SafeInitialValue(initialValue)), finalValue_(baseValue_) {}

int ModifierValue::FinalValueAsInt() const {
    return GenericUtilities::FloorToInt(finalValue_);
}

void ModifierValue::Update() {
    // One pass: a modifier's tick only decides its own death, so ticking, dropping the dead and
    // applying the survivors in order gives what separate walks would, at a third of the reads.
    float value = baseValue_;
    size_t kept = 0;
    const size_t count = modifiers_.size();
    for (size_t i = 0; i < count; ++i) {
        ModifierBase& modifier = *modifiers_[i];
        modifier.OnUpdate();
        if (modifier.KillFlag()) continue;
        value = modifier.ApplyModifier(value);
        // Survivors slide down over the dead: if the second of three dies, the third moves to slot
        // 1, kept ends at 2 and the tail is erased.
        if (kept != i) modifiers_[kept] = std::move(modifiers_[i]);
        ++kept;
    }
    if (kept != count)
        modifiers_.erase(modifiers_.begin() + static_cast<std::ptrdiff_t>(kept), modifiers_.end());
    // Announced after the erase, so a handler that adds a modifier meets no moved-from null
    // entries.
    SetFinalValue(value);
}

void ModifierValue::SetBaseValue(float baseValue) {
    if (!std::isfinite(baseValue)) {
        engine::LogError("ModifierValue: refused non-finite base value ", baseValue, ", keeping ",
                         baseValue_);
        return;
    }
    baseValue_ = baseValue;
    UpdateFinalValue();
}

void ModifierValue::KillAllModifiers() {
    // Handles kept by callers stay valid but no longer count; their kill flags are not set.
    modifiers_.clear();
    UpdateFinalValue();
}

void ModifierValue::UpdateFinalValue() {
    float value = baseValue_;
    // Order matters: base 10 with Add 5, then Multiply 2 gives 30, the reverse order 25.
    for (const auto& modifier : modifiers_) value = modifier->ApplyModifier(value);
    SetFinalValue(value);
}

void ModifierValue::SetFinalValue(float value) {
    if (engine::math::Approximately(value, finalValue_)) return;
    finalValue_ = value;
    OnValueChanged.Raise(value);
}

}  // namespace TavikGames::Utilities::ModifierValue
