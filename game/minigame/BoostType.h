#pragma once
#include <cstdint>
#include <string_view>

// What a boost area pays for the dice resting on it.
enum class BoostType : int32_t { None = 0, Year = 1, Rate = 2, Power = 3, Range = 4 };

constexpr std::string_view BoostTypeName(BoostType type) {
    switch (type) {
        case BoostType::None:
            return "None";
        case BoostType::Year:
            return "Year";
        case BoostType::Rate:
            return "Rate";
        case BoostType::Power:
            return "Power";
        case BoostType::Range:
            return "Range";
    }
    return "None";
}
