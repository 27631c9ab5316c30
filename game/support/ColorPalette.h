/*
 * Holds a named colour list together with a stored count of its entries.
 */
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Color.h"

// A named set of colours that objects pick their looks from.
struct ColorPalette {
    std::string Name;
    std::vector<engine::Color> Colors;
    int ColorsCount = 0;

    ColorPalette() = default;
    ColorPalette(std::string name, std::vector<engine::Color> colors)
        : Name(std::move(name)), Colors(std::move(colors)), ColorsCount(static_cast<int>(Colors.size())) {}

    template <class V>
    void Reflect(V& v) {
        v("Name", Name);
        v("Colors", Colors);
        // Recounted after Colors has been visited, so loading a new list updates the count; code
        // that edits Colors directly must update it itself.
        ColorsCount = static_cast<int>(Colors.size());
    }
};
