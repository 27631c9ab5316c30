#pragma once
// Which physics layers meet: a symmetric 32 x 32 table, all pairs meeting by default.
// The project's table comes from content/physics/layers.json together with the layer names.
#include <array>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/core/Layers.h"

namespace engine {

class LayerCollisionMatrix {
public:
    LayerCollisionMatrix() { rows_.fill(~0u); }

    bool Collides(int a, int b) const;
    void SetCollides(int a, int b, bool collides);
    // Mask of the layers that meet `layer`; 0 for an index outside 0..31.
    uint32_t Mask(int layer) const { return layer >= 0 && layer < Layers::Count ? rows_[layer] : 0u; }

    // Reads {"ignore": [["MathGate", "MathGate"], ["UI", "*"], ...]} by layer name ("*" stands for every
    // layer) on top of an all-meeting table. Bad entries are reported and skipped.
    bool Load(const nlohmann::json& document, std::string_view source);

    // The project's table, copied by every physics world when it is made.
    static LayerCollisionMatrix& Default();
    // Loads the layer names and the project's table from one file ({"layers": {...}, "ignore": [...]}).
    // A missing or damaged file is reported and leaves the default names and an all-meeting table.
    static bool LoadProjectFile(const std::string& path);

    friend bool operator==(const LayerCollisionMatrix&, const LayerCollisionMatrix&) = default;

private:
    std::array<uint32_t, Layers::Count> rows_;
};

}  // namespace engine
