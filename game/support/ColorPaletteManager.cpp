/*
 * Start() picks a palette, AssignRandomColor() makes it active and applies the first colour, and
 * Update() calls ColorOnce() whenever the next change is due. The active palette is the shared
 * state: while it is empty, no colouring happens.
 */
#include "game/support/ColorPaletteManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

const ColorPalette* ColorPaletteManager::TryGetColorPalette(std::string_view colorPaletteName) const {
    for (const ColorPalette& palette : ColorPalettes)
        if (palette.Name == colorPaletteName) return &palette;
    return nullptr;
}

bool ColorPaletteManager::TryGetAllColorsFromPalette(std::string_view colorPaletteName,
                                                     std::vector<engine::Color>& colors) const {
    const ColorPalette* palette = TryGetColorPalette(colorPaletteName);
    if (!palette) return false;
    // Replaces the caller's list; when the palette is not found, the list is left untouched.
    colors = palette->Colors;
    return true;
}

void ColorPaletteManager::Start() {
    if (ColorPalettes.empty()) {
        engine::LogError("\"", gameObject().Path(),
                         "\": ColorPaletteManager has no palettes; the mesh keeps its colour");
        return;
    }
    // Relies on the upper bound being excluded: three palettes give an index from 0 to 2.
    const int index = engine::Random::Global().Range(0, static_cast<int>(ColorPalettes.size()));
    AssignRandomColor(ColorPalettes[static_cast<size_t>(index)]);
}

void ColorPaletteManager::AssignRandomColor(const ColorPalette& colorPalette) {
    // Dropped first, so an empty new palette also ends the colouring from the previous one.
    activePalette_.reset();
    if (colorPalette.Colors.empty()) {
        engine::LogError("\"", gameObject().Path(), "\": palette \"", colorPalette.Name,
                         "\" has no colours; the mesh keeps its colour");
        return;
    }
    // Kept as a copy, so later edits to ColorPalettes do not reach the running colouring.
    // ColorOnce() needs it set and non-empty.
    activePalette_ = colorPalette;
    nextColorTime_ = engine::Time::GameTime();
    ColorOnce();
}

void ColorPaletteManager::Update() {
    if (activePalette_ && engine::Time::GameTime() >= nextColorTime_) ColorOnce();
}

void ColorPaletteManager::ColorOnce() {
    const std::vector<engine::Color>& colors = activePalette_->Colors;
    const int index = engine::Random::Global().Range(0, static_cast<int>(colors.size()));
    if (engine::MeshRenderer* renderer = meshRenderer.Get())
        renderer->color = colors[static_cast<size_t>(index)];
    // Counted from the due time, not from now: a change due at 11.0 but made at 11.3 still puts
    // the next at 12.0. After a long gap, each Update() catches up by one step.
    nextColorTime_ += ColorInterval;
}
