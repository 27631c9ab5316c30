#pragma once
#include <cstdint>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"

// One collision layer chosen in data, held by components as a field.
class SingleLayerProperty {
public:
    int32_t m_LayerIndex = 0;

    template <class V>
    void Reflect(V& v) {
        v("m_LayerIndex", m_LayerIndex);
    }

    int32_t LayerIndex() const { return m_LayerIndex; }
    // One bit for the layer; a layer index outside the 32 layers (bad data) gives an empty mask.
    uint32_t Mask() const {
        if (m_LayerIndex < 0 || m_LayerIndex >= engine::Layers::Count) {
            engine::LogError("SingleLayerProperty: layer index ", m_LayerIndex,
                             " is not a layer; empty mask");
            return 0;
        }
        return 1u << m_LayerIndex;
    }
    // Layer 0 and anything past the last layer are ignored.
    void Set(int32_t layerIndex) {
        if (layerIndex >= 1 && layerIndex < engine::Layers::Count) m_LayerIndex = layerIndex;
    }
};
