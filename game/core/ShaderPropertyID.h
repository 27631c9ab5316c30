#pragma once
#include "engine/render/PropertyId.h"

// Shader property identifiers the game animates, resolved once.
class ShaderPropertyID {
public:
    // "_MainTex": the main texture.
    static engine::PropertyId _MainTex() {
        static const engine::PropertyId id("_MainTex");
        return id;
    }
    // "_DoubleColorMap": scale and offset of the two-colour map (belts, speed bands).
    static engine::PropertyId _DoubleColorMap() {
        static const engine::PropertyId id("_DoubleColorMap");
        return id;
    }
    // "_DissolveValue": how much of a dissolving surface is eaten away (hidden gate lanes).
    static engine::PropertyId _DissolveValue() {
        static const engine::PropertyId id("_DissolveValue");
        return id;
    }
};
