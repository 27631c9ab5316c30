/*
 * Flattens a parameter bag into one JSON object for the analytics service.
 */
#include "game/marketing/BrontelHelper.h"

namespace TavikGames::Marketing {

nlohmann::json BrontelHelper::ConvertForBrontel(const Parameters* parameters) {
    if (!parameters) return nullptr;
    nlohmann::json converted = nlohmann::json::object();
    for (const auto& [key, value] : parameters->stringVals) converted[key] = value;
    // A key used twice keeps the later value: text "count" = "a" followed by integer "count" = 3
    // ends as 3.
    for (const auto& [key, value] : parameters->intVals) converted[key] = value;
    for (const auto& [key, value] : parameters->doubleVals) converted[key] = value;
    if (parameters->customData) converted["customData"] = *parameters->customData;
    return converted;
}

}  // namespace TavikGames::Marketing
