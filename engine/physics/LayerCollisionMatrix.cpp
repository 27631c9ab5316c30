/*
 * Keeps a symmetric table of which layers meet, one 32-bit row per layer, and fills it from JSON.
 * Load first sets the whole table to meeting and then clears the listed pairs through SetCollides,
 * so nothing of an earlier table survives a second load. LoadProjectFile resets the shared
 * Default() table and loads the layer names before the pairs, because Load looks those names up in
 * Layers.
 */
#include "engine/physics/LayerCollisionMatrix.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
bool ValidLayer(int layer) {
    return layer >= 0 && layer < Layers::Count;
}
}  // namespace

bool LayerCollisionMatrix::Collides(int a, int b) const {
    return ValidLayer(a) && ValidLayer(b) && (rows_[a] >> b & 1u) != 0;
}

void LayerCollisionMatrix::SetCollides(int a, int b, bool collides) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        LogError("LayerCollisionMatrix: layer pair (", a, ", ", b, ") is outside 0..31");
        return;
    }
    if (collides) {
        // Both rows are written so that Collides(a, b) and Collides(b, a) agree: the pair (3, 5)
        // sets bit 5 of row 3 and bit 3 of row 5.
        rows_[a] |= 1u << b;
        rows_[b] |= 1u << a;
    } else {
        rows_[a] &= ~(1u << b);
        rows_[b] &= ~(1u << a);
    }
}

bool LayerCollisionMatrix::Load(const nlohmann::json& document, std::string_view source) {
    rows_.fill(~0u);
    if (!document.is_object()) {
        LogError(source, ": the layer table must be a JSON object");
        return false;
    }
    const auto it = document.find("ignore");
    if (it == document.end()) return true;
    if (!it->is_array()) {
        LogError(source, ": \"ignore\" must be an array of layer name pairs");
        return false;
    }
    bool ok = true;
    for (size_t i = 0; i < it->size(); ++i) {
        const nlohmann::json& entry = (*it)[i];
        if (!entry.is_array() || entry.size() != 2 || !entry[0].is_string() || !entry[1].is_string()) {
            LogError(source, ": ignore[", i, "] must be a pair of layer names");
            ok = false;
            continue;
        }
        const std::string a = entry[0].get<std::string>();
        const std::string b = entry[1].get<std::string>();
        // The wildcard becomes -2 because -1 already means an unknown name, which must be reported
        // rather than widened to all layers.
        const int la = a == "*" ? -2 : Layers::NameToLayer(a);
        const int lb = b == "*" ? -2 : Layers::NameToLayer(b);
        if (la == -1 || lb == -1) {
            LogError(source, ": ignore[", i, "] names an unknown layer (\"", la == -1 ? a : b, "\")");
            ok = false;
            continue;
        }
        for (int x = 0; x < Layers::Count; ++x) {
            if (la != -2 && x != la) continue;
            for (int y = 0; y < Layers::Count; ++y)
                if (lb == -2 || y == lb) SetCollides(x, y, false);
        }
    }
    return ok;
}

LayerCollisionMatrix& LayerCollisionMatrix::Default() {
    static LayerCollisionMatrix matrix;
    return matrix;
}

bool LayerCollisionMatrix::LoadProjectFile(const std::string& path) {
    Default() = LayerCollisionMatrix();
    const std::optional<nlohmann::json> document = JsonFile::Load(
        path, "Layers", "only the default layer names exist and every layer meets every other");
    if (!document) return false;
    // Both loads run whatever the first returns, so a bad layer name does not keep the good pairs
    // from being applied.
    const bool names = Layers::Load(*document, path);
    const bool matrix = Default().Load(*document, path);
    return names && matrix;
}

}  // namespace engine
