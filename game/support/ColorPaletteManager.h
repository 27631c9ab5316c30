#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/MeshRenderer.h"
#include "game/support/ColorPalette.h"

// Colours a mesh from named palettes: picks one palette at random at start, then gives the mesh a
// random colour of it every second of game time. Also looks palettes and their colours up by name.
class ColorPaletteManager final : public engine::Component {
public:
    static constexpr float ColorInterval = 1.f;

    engine::Handle<engine::MeshRenderer> meshRenderer;
    std::vector<ColorPalette> ColorPalettes;

    template <class V>
    void Reflect(V& v) {
        v("meshRenderer", meshRenderer);
        v("ColorPalettes", ColorPalettes);
    }

    // The first palette of exactly that name (case counts), or none.
    const ColorPalette* TryGetColorPalette(std::string_view colorPaletteName) const;
    bool TryGetAllColorsFromPalette(std::string_view colorPaletteName,
                                    std::vector<engine::Color>& colors) const;
    // Starts the colouring from `colorPalette`; a palette without colours colours nothing.
    void AssignRandomColor(const ColorPalette& colorPalette);
    // The palettes come from the level data; there is nothing to fetch.
    void FetchColorPalettes() {}
    // The palette being coloured from, if any.
    const ColorPalette* ActivePalette() const { return activePalette_ ? &*activePalette_ : nullptr; }

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override { activePalette_.reset(); }

private:
    void ColorOnce();

    std::optional<ColorPalette> activePalette_;
    double nextColorTime_ = 0.0;
};
