/*
 * Assigns numbers to named icons and paints them into shared page textures as late as possible.
 * Register only stores the painter; the first Region call marks the icon as wanted and schedules a
 * paint on its page's texture, and PaintPending then fills the waiting cells. An icon's number
 * fixes its page and cell, so numbers must not change once given out. Render bypasses the pages
 * and paints a separate texture at once.
 */
#include "engine/render/IconAtlas.h"

#include <algorithm>

namespace engine {
namespace {

constexpr int Gutter = 8;  // transparent pixels around each cell, so mipmaps do not bleed
// 128 + 2 * 8 = 144 pixels, so a page measures 1152 x 576.
constexpr int Pitch = IconAtlas::IconSize + 2 * Gutter;
constexpr int PerPage = IconAtlas::Columns * IconAtlas::Rows;
constexpr int PageWidth = IconAtlas::Columns * Pitch;
constexpr int PageHeight = IconAtlas::Rows * Pitch;

// Bottom-left pixel of a cell in its page.
Vec2 CellOrigin(int cell) {
    // Cell 9 is column 1 of row 1, so its origin is (144 + 8, 144 + 8) = (152, 152).
    return Vec2(float((cell % IconAtlas::Columns) * Pitch + Gutter),
                float((cell / IconAtlas::Columns) * Pitch + Gutter));
}

}  // namespace

std::vector<uint8_t> IconAtlas::Paint(const Icon& icon, int size) {
    IconCanvas canvas(size);
    if (icon.painter) icon.painter(canvas);
    return canvas.Pixels();
}

Texture::Region IconAtlas::CellRegion(int cell, const Icon& icon) {
    const Vec2 origin = CellOrigin(cell);
    return {int(origin.x), int(origin.y), IconSize, IconSize, Paint(icon, IconSize)};
}

IconAtlas& IconAtlas::Shared() {
    static IconAtlas atlas;
    return atlas;
}

int IconAtlas::Register(std::string name, IconCanvas::Painter painter) {
    if (const auto found = numbers_.find(name); found != numbers_.end()) {
        Icon& icon = *icons_[size_t(found->second)];
        icon.painter = std::move(painter);
        // Marks the old picture as stale. An icon nobody has asked for yet is not scheduled; its
        // first Region call will do that.
        icon.painted = false;
        if (icon.wanted) SchedulePaint(found->second);
        return found->second;
    }
    const int number = Count();
    // Copies the name into the map before the next line moves it away.
    numbers_.emplace(name, number);
    icons_.push_back(std::make_unique<Icon>(Icon{std::move(name), std::move(painter)}));
    return number;
}

std::optional<int> IconAtlas::Find(std::string_view name) const {
    const auto found = numbers_.find(name);
    if (found == numbers_.end()) return std::nullopt;
    return found->second;
}

std::string_view IconAtlas::Name(int number) const {
    if (number < 0 || number >= Count()) return {};
    return icons_[size_t(number)]->name;
}

IconRegion IconAtlas::Region(int number) {
    if (number < 0 || number >= Count()) return {};
    // Has to come before SchedulePaint, which expects the page to exist.
    const Page& page = PageOf(number);
    Icon& icon = *icons_[size_t(number)];
    if (!icon.wanted) {
        icon.wanted = true;
        SchedulePaint(number);
    }
    const Vec2 size{float(PageWidth), float(PageHeight)};
    const Vec2 origin = CellOrigin(number % PerPage);
    // The coordinates leave out the gutter: cell 0 spans u from 8 / 1152 to 136 / 1152.
    return {page.texture, origin / size, (origin + Vec2(float(IconSize))) / size};
}

std::shared_ptr<Texture> IconAtlas::Render(int number, int size) const {
    if (number < 0 || number >= Count()) return nullptr;
    const Icon& icon = *icons_[size_t(number)];
    IconCanvas canvas(std::clamp(size, 1, Texture::MaxSize));
    if (icon.painter) icon.painter(canvas);
    return canvas.ToTexture("icon " + icon.name);
}

IconAtlas::Page& IconAtlas::PageOf(int number) {
    const size_t index = size_t(number / PerPage);
    // Pages skipped over stay null until one of their own icons is requested.
    if (pages_.size() <= index) pages_.resize(index + 1);
    std::shared_ptr<Page>& page = pages_[index];
    if (!page) {
        page = std::make_shared<Page>();
        page->texture = Texture::Create(PageWidth, PageHeight, TextureFormat::RGBA8, {},
                                        "icons " + std::to_string(index));
        page->cells.resize(PerPage, nullptr);
        // Once uploaded, the page is kept by the driver alone; it is painted again only for a reader.
        page->texture->SetRepaint([weak = std::weak_ptr<Page>(page)] {
            std::vector<uint8_t> pixels(size_t(PageWidth) * PageHeight * 4, 0);
            // The page owns the texture that keeps this function, so a shared pointer here would
            // make a cycle and neither would be freed. If the page is gone, the result is fully
            // transparent.
            const std::shared_ptr<Page> alive = weak.lock();
            for (size_t cell = 0; alive && cell < alive->cells.size(); ++cell) {
                const Icon* icon = alive->cells[cell];
                // Icons still waiting to be painted stay blank here; PaintPending adds them later.
                if (icon && icon->painted)
                    Texture::CopyRegion(pixels, PageWidth, 4, CellRegion(int(cell), *icon));
            }
            return pixels;
        });
    }
    page->cells[size_t(number % PerPage)] = icons_[size_t(number)].get();
    return *page;
}

void IconAtlas::SchedulePaint(int number) {
    const std::shared_ptr<Page>& page = pages_[size_t(number / PerPage)];
    // One run paints all waiting cells of the page, so further runs scheduled for the same page
    // find nothing left to do.
    page->texture->PaintBeforeDraw([weak = std::weak_ptr<Page>(page)] {
        if (const std::shared_ptr<Page> alive = weak.lock()) PaintPending(*alive);
    });
}

void IconAtlas::PaintPending(Page& page) {
    for (size_t cell = 0; cell < page.cells.size(); ++cell) {
        Icon* icon = page.cells[cell];
        // Cells are filled in by PageOf, so those whose icon was never requested are null.
        if (!icon || !icon->wanted || icon->painted) continue;
        page.texture->SetRegion(CellRegion(int(cell), *icon));
        icon->painted = true;
    }
}

}  // namespace engine
