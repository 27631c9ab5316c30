/*
 * Fills the typed lists of an event's parameters; the three Set overloads share one helper and,
 * like CustomString, return the object so calls can be chained.
 */
#include "game/marketing/Parameters.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace TavikGames::Marketing {
namespace {

// Each list holds its own keys, so the same key may stand once in each kind.
template <class T, class V>
void Store(std::vector<std::pair<std::string, T>>& values, std::string_view key, V&& value) {
    if (values.size() >= Parameters::MaxEntriesPerKind) {
        engine::LogError("You cannot set more than 4 string values for event parameters.");
        return;
    }
    const auto it =
        std::find_if(values.begin(), values.end(), [key](const auto& entry) { return entry.first == key; });
    // A known key keeps its place: setting a=1, b=2, a=3 leaves a=3, b=2.
    if (it != values.end()) {
        it->second = T(std::forward<V>(value));
    } else {
        values.emplace_back(std::string(key), T(std::forward<V>(value)));
    }
}

}  // namespace

Parameters& Parameters::Set(std::string_view key, std::string_view value) {
    Store(stringVals, key, value);
    return *this;
}

Parameters& Parameters::Set(std::string_view key, int value) {
    Store(intVals, key, value);
    return *this;
}

Parameters& Parameters::Set(std::string_view key, double value) {
    Store(doubleVals, key, value);
    return *this;
}

Parameters& Parameters::CustomString(std::optional<std::string> data) {
    customData = std::move(data);
    return *this;
}

}  // namespace TavikGames::Marketing
