/*
 * Keeps one process-wide list of float values and one of colours, keyed by property id, behind
 * static methods. Setting replaces an entry or appends a new one, and a shared version number lets
 * readers notice changes without comparing lists. Nothing here locks, so calls must not race.
 */
#include "engine/render/GlobalShaderValues.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct Values {
    std::vector<std::pair<PropertyId, float>> floats;
    std::vector<std::pair<PropertyId, Color>> colors;
    // Starts at 1, so a reader whose remembered version begins at 0 sees a change at once.
    uint64_t version = 1;
};

Values& V() {
    static Values values;
    return values;
}

template <class T>
void Set(std::vector<std::pair<PropertyId, T>>& list, PropertyId id, const T& value) {
    // Counts up even when the value stays the same.
    ++V().version;
    for (auto& [key, v] : list)
        if (key == id) {
            v = value;
            return;
        }
    list.emplace_back(id, value);
}

template <class T>
T Get(const std::vector<std::pair<PropertyId, T>>& list, PropertyId id, const T& fallback) {
    for (const auto& [key, v] : list)
        if (key == id) return v;
    return fallback;
}

}  // namespace

void GlobalShaderValues::SetFloat(PropertyId id, float value) {
    if (!std::isfinite(value)) {
        LogError("GlobalShaderValues: ", id.Name(), " set to a non-finite value; kept the old one");
        return;
    }
    Set(V().floats, id, value);
}

float GlobalShaderValues::GetFloat(PropertyId id, float fallback) {
    return Get(V().floats, id, fallback);
}
void GlobalShaderValues::SetColor(PropertyId id, const Color& value) {
    Set(V().colors, id, value);
}
Color GlobalShaderValues::GetColor(PropertyId id, const Color& fallback) {
    return Get(V().colors, id, fallback);
}
const std::vector<std::pair<PropertyId, float>>& GlobalShaderValues::Floats() {
    return V().floats;
}
const std::vector<std::pair<PropertyId, Color>>& GlobalShaderValues::Colors() {
    return V().colors;
}
uint64_t GlobalShaderValues::Version() {
    return V().version;
}

void GlobalShaderValues::Clear() {
    V().floats.clear();
    V().colors.clear();
    // Raised rather than reset, so readers holding an earlier number notice that the lists are now
    // empty.
    ++V().version;
}

}  // namespace engine
