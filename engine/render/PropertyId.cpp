/*
 * Interns property names as small integers. Resolve returns the known id or adds the name to a
 * shared table, and Name looks it up again.
 */
#include "engine/render/PropertyId.h"

#include <deque>
#include <unordered_map>

namespace engine {
namespace {

struct Names {
    std::unordered_map<std::string, int> ids;
    std::deque<std::string> names;  // stable references for Name()
};

Names& Table() {
    static Names table;
    return table;
}

}  // namespace

int PropertyId::Resolve(std::string_view name) {
    Names& t = Table();
    std::string key(name);
    const auto it = t.ids.find(key);
    if (it != t.ids.end()) return it->second;
    // Ids count up from 0 and double as indices into the deque, so entries must never be removed
    // or reordered.
    const int id = static_cast<int>(t.names.size());
    t.names.push_back(key);
    t.ids.emplace(std::move(key), id);
    return id;
}

const std::string& PropertyId::Name() const {
    static const std::string none;
    const Names& t = Table();
    // A default id of -1 gives the empty name.
    return value_ >= 0 && static_cast<size_t>(value_) < t.names.size() ? t.names[static_cast<size_t>(value_)]
                                                                       : none;
}

}  // namespace engine
