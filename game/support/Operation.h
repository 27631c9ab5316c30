#pragma once
#include <cstdint>

namespace TavikGames::Utilities::ModifierValue {

// What a modifier does to the running value.
enum class Operation : int32_t { Add = 0, Multiply = 1 };

// The value a modifier of this kind leaves unchanged: 0 for Add, 1 for everything else.
constexpr float NeutralValue(Operation operation) {
    return operation == Operation::Add ? 0.f : 1.f;
}

}  // namespace TavikGames::Utilities::ModifierValue
