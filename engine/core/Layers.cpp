/*
 * Maps layer indices 0 to 31 to names and back, and turns lists of names into 32-bit masks in
 * which bit i stands for layer i. The functions share one table, filled with the built-in names on
 * first use. Load feeds both accepted JSON shapes through SetName, so loaded names overlay what
 * the table already holds. Load names before building masks from them, since a finished mask does
 * not follow later renames.
 */
#include "engine/core/Layers.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

namespace {
std::array<std::string, Layers::Count> DefaultNames() {
    std::array<std::string, Layers::Count> n{};
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
}
}  // namespace

std::array<std::string, Layers::Count>& Layers::Names() {
    static std::array<std::string, Count> names = DefaultNames();
    return names;
}

int Layers::NameToLayer(std::string_view name) {
    // Unused slots hold empty strings, so without this test an empty name would match slot 3.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < Count; ++i)
        if (names[i] == name) return i;
    return -1;
}

// The view points into the table, so renaming that slot or resetting the table invalidates it.
std::string_view Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= Count) return {};
    return Names()[layer];
}

uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (std::string_view n : names) {
        const int layer = NameToLayer(n);
        if (layer < 0) {
            LogError("Layers: unknown layer \"", n, "\" left out of a mask");
            continue;
        }
        // The unsigned 1 lets layer 31 reach the top bit. "Water" and "UI" give 16 | 32 = 48.
        mask |= 1u << layer;
    }
    return mask;
}

void Layers::SetName(int layer, std::string name) {
    if (layer < 0 || layer >= Count) {
        LogError("Layers: index ", layer, " is outside 0..31");
        return;
    }
    Names()[layer] = std::move(name);
}

bool Layers::Load(const nlohmann::json& document, std::string_view source) {
    const auto it = document.find("layers");
    // A document that is not an object also ends here, because find then returns end().
    if (it == document.end()) {
        LogError(source, ": no \"layers\" entry");
        return false;
    }
    if (it->is_array()) {
        for (size_t i = 0; i < it->size() && i < static_cast<size_t>(Count); ++i) {
            // A non-string element, such as null, leaves its slot's name unchanged while later
            // elements keep their positions.
            if ((*it)[i].is_string()) SetName(static_cast<int>(i), (*it)[i].get<std::string>());
        }
        return true;
    }
    if (it->is_object()) {
        for (const auto& [key, value] : it->items()) {
            long long index = -1;
            // The range is checked as long long, so narrowing cannot turn a huge key into a valid
            // slot.
            if (!ParseInt(key, index) || index < 0 || index >= Count || !value.is_string()) {
                LogError(source, ": bad layer entry \"", key, "\"");
                continue;
            }
            SetName(static_cast<int>(index), value.get<std::string>());
        }
        return true;
    }
    LogError(source, ": \"layers\" must be an array or an object");
    return false;
}

void Layers::ResetToDefaults() {
    Names() = DefaultNames();
}

}  // namespace engine
