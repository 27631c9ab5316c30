#pragma once
#include <nlohmann/json.hpp>

#include "game/marketing/Parameters.h"

namespace TavikGames::Marketing {

class BrontelHelper {
public:
    // The analytics service's parameter object: texts, then integers, then doubles, each in
    // insertion order, then the custom text. Null for no bag.
    static nlohmann::json ConvertForBrontel(const Parameters* parameters);
};

}  // namespace TavikGames::Marketing
