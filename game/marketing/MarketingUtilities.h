#pragma once
#include <string>

#include "game/marketing/Parameters.h"

namespace TavikGames::Marketing {

class MarketingUtilities {
public:
    // "key:value" entries joined by ", " within each kind, texts then integers then doubles, with
    // nothing between the kinds; custom data is left out. Empty for no bag or an empty one.
    static std::string ParamsToString(const Parameters* parameters);
};

}  // namespace TavikGames::Marketing
