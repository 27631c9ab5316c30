#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace TavikGames::Marketing {

// Event parameters: at most 4 texts, 4 integers and 4 doubles, in insertion order, plus free text.
class Parameters {
public:
    static constexpr size_t MaxEntriesPerKind = 4;

    static Parameters New() { return Parameters(); }

    // Each adds or replaces; a fifth key of a kind is refused (logged), even one already present.
    Parameters& Set(std::string_view key, std::string_view value);
    Parameters& Set(std::string_view key, const char* value) { return Set(key, std::string_view(value)); }
    Parameters& Set(std::string_view key, int value);
    Parameters& Set(std::string_view key, double value);
    Parameters& CustomString(std::optional<std::string> data);

    std::vector<std::pair<std::string, std::string>> stringVals;
    std::vector<std::pair<std::string, int>> intVals;
    std::vector<std::pair<std::string, double>> doubleVals;
    std::optional<std::string> customData;
};

}  // namespace TavikGames::Marketing
