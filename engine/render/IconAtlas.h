#pragma once
// Named procedural pictures packed into shared textures (pages of 32 cells). An icon is registered
// with the painter that draws it and painted only when a renderer is about to draw its page after
// someone asked for it, so a run that draws nothing paints nothing. An icon's number is its place
// in registration order; text shows icon N with <sprite=N>.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/IconCanvas.h"
#include "engine/render/Texture.h"

namespace engine {

// Part of a texture: an icon's cell in its atlas page.
struct IconRegion {
    std::shared_ptr<Texture> texture;
    Vec2 uvMin{0.f};
    Vec2 uvMax{1.f};
};

class IconAtlas {
public:
    static constexpr int IconSize = 128;  // pixels per icon
    static constexpr int Columns = 8;     // cells per page row
    static constexpr int Rows = 4;

    IconAtlas() = default;
    IconAtlas(const IconAtlas&) = delete;
    IconAtlas& operator=(const IconAtlas&) = delete;

    // The atlas every renderer draws icons from.
    static IconAtlas& Shared();

    // Adds the icon `name` and returns its number. A name registered again keeps its number and takes
    // the new painter, repainted before its next draw.
    int Register(std::string name, IconCanvas::Painter painter);
    std::optional<int> Find(std::string_view name) const;
    int Count() const { return int(icons_.size()); }
    // "" for a number that is not registered.
    std::string_view Name(int number) const;

    // Where icon `number` is drawn from; it is painted before its page is next drawn. Empty for a
    // number that is not registered.
    IconRegion Region(int number);
    // One icon as its own texture of size x size pixels, painted now; nullptr for an unknown number.
    std::shared_ptr<Texture> Render(int number, int size = IconSize) const;

private:
    struct Icon {
        std::string name;
        IconCanvas::Painter painter;
        bool wanted = false;
        bool painted = false;
    };
    struct Page {
        std::shared_ptr<Texture> texture;
        std::vector<Icon*> cells;
    };

    static std::vector<uint8_t> Paint(const Icon& icon, int size);
    // The icon painted into its cell of a page.
    static Texture::Region CellRegion(int cell, const Icon& icon);
    Page& PageOf(int number);
    static void PaintPending(Page& page);
    void SchedulePaint(int number);

    std::vector<std::unique_ptr<Icon>> icons_;  // by number; stable addresses for the pages
    std::map<std::string, int, std::less<>> numbers_;
    std::vector<std::shared_ptr<Page>> pages_;
};

}  // namespace engine
