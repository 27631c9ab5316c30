/*
 * Turns a parameter bag into one line of text by appending its three typed lists in turn.
 */
#include "game/marketing/MarketingUtilities.h"

#include "engine/core/Format.h"

namespace TavikGames::Marketing {
namespace {

template <class T>
void AppendEntries(std::string& out, const std::vector<std::pair<std::string, T>>& values) {
    for (size_t i = 0; i < values.size(); ++i) {
        // The separator depends on the index within this list alone, so texts a:x and b:y followed
        // by integer n:3 give "a:x, b:yn:3".
        if (i > 0) out += ", ";
        out += engine::Concat(values[i].first, ":", values[i].second);
    }
}

}  // namespace

std::string MarketingUtilities::ParamsToString(const Parameters* parameters) {
    if (!parameters ||
        (parameters->stringVals.empty() && parameters->intVals.empty() && parameters->doubleVals.empty()))
        return {};
    std::string out;
    AppendEntries(out, parameters->stringVals);
    AppendEntries(out, parameters->intVals);
    AppendEntries(out, parameters->doubleVals);
    return out;
}

}  // namespace TavikGames::Marketing
