#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "game/support/ModifierBase.h"
#include "game/support/Operation.h"
#include "game/support/StandardModifier.h"
#include "game/support/TimedModifier.h"

namespace TavikGames::Utilities::ModifierValue {

// A float built from a base value and modifiers applied one after another in the order they were
// added (not grouped by kind). Whoever adds a modifier may keep it to change or kill it later;
// the shared ownership keeps such a handle safe after the modifier has left the list.
class ModifierValue {
public:
    using Operation = ::TavikGames::Utilities::ModifierValue::Operation;

    explicit ModifierValue(float initialValue = 0.f);
    ModifierValue(const ModifierValue&) = delete;
    ModifierValue& operator=(const ModifierValue&) = delete;
    ModifierValue(ModifierValue&&) = default;
    ModifierValue& operator=(ModifierValue&&) = default;

    float BaseValue() const { return baseValue_; }
    float FinalValue() const { return finalValue_; }
    int FinalValueAsInt() const;
    size_t ModifierCount() const { return modifiers_.size(); }

    // Once per frame by the owner: ticks the modifiers, drops the dead ones, recomputes.
    void Update();
    // A non-finite base is refused (logged).
    void SetBaseValue(float baseValue);
    std::shared_ptr<StandardModifier> AddModifier(Operation operation,
                                                  std::optional<float> operationValue = std::nullopt) {
        return CreateModifierInternal<StandardModifier>(operation, operationValue);
    }
    std::shared_ptr<TimedModifier> AddTimedModifier(Operation operation, std::optional<float> operationValue,
                                                    float duration) {
        return CreateModifierInternal<TimedModifier>(operation, operationValue, duration);
    }
    void KillAllModifiers();
    void UpdateFinalValue();

    // Raised with the new final value when it changes by more than the approximate-equality margin.
    engine::Event<float> OnValueChanged;

private:
    // Stores and announces a freshly computed value unless it is approximately the old one.
    void SetFinalValue(float value);
    template <class T, class... Args>
    std::shared_ptr<T> CreateModifierInternal(Args&&... args) {
        auto modifier = std::make_shared<T>(std::forward<Args>(args)...);
        modifiers_.push_back(modifier);
        UpdateFinalValue();
        return modifier;
    }

    float baseValue_;
    float finalValue_;
    std::vector<std::shared_ptr<ModifierBase>> modifiers_;
};

}  // namespace TavikGames::Utilities::ModifierValue
