/*
 * Holds an image's bytes on the CPU, drops them after an upload when they can be painted again,
 * and brings them back when next needed. Create settles size and byte count, so indexing can rely
 * on pixels_ being full length unless released_ is set; code that touches single pixels calls
 * Restore first for that reason. Each change of the storage is reported to one shared tally, by
 * capacity.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {
namespace {

uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
}

}  // namespace

Texture::Texture(int width, int height, TextureFormat format, std::string name)
    : width_(width), height_(height), format_(format), name_(std::move(name)) {
    // Counts the texture with no bytes yet; Create adds the capacity once the pixels are settled.
    Tally().Add(0);
}

Texture::~Texture() {
    Tally().Remove(pixels_.capacity());
}

// Built at the latest inside the first texture's constructor, so it is complete before White's
// static is and is destroyed after it at exit.
ByteTally& Texture::Tally() {
    static ByteTally tally;
    return tally;
}

const ByteTally& Texture::CpuPixels() {
    return Tally();
}

std::shared_ptr<Texture> Texture::Create(int width, int height, TextureFormat format,
                                         std::vector<uint8_t> pixels, std::string name) {
    if (width < 1 || height < 1 || width > MaxSize || height > MaxSize) {
        LogError("Texture '", name, "': size ", width, "x", height, " is out of range 1..", MaxSize,
                 "; made 1x1");
        width = height = 1;
        pixels.clear();
    }
    // The constructor is private, so std::make_shared cannot reach it. The name has moved into the
    // texture after this, hence texture->name_ in the next log.
    std::shared_ptr<Texture> texture(new Texture(width, height, format, std::move(name)));
    const size_t expected = size_t(width) * size_t(height) * size_t(texture->BytesPerPixel());
    if (!pixels.empty() && pixels.size() != expected) {
        LogError("Texture '", texture->name_, "': ", pixels.size(), " bytes of pixels for ", expected,
                 "; cleared");
        pixels.clear();
    }
    if (pixels.empty()) pixels.assign(expected, 0);
    Tally().Resize(0, pixels.capacity());
    texture->pixels_ = std::move(pixels);
    return texture;
}

const std::shared_ptr<Texture>& Texture::White() {
    static const std::shared_ptr<Texture> white = [] {
        auto t = Create(1, 1, TextureFormat::RGBA8, {255, 255, 255, 255}, "white");
        t->mipmaps = false;
        return t;
    }();
    return white;
}

void Texture::SetPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    Restore();
    const size_t i = (size_t(y) * size_t(width_) + size_t(x)) * size_t(BytesPerPixel());
    if (format_ == TextureFormat::R8) {
        pixels_[i] = ToByte(c.a);
        return;
    }
    pixels_[i] = ToByte(c.r);
    pixels_[i + 1] = ToByte(c.g);
    pixels_[i + 2] = ToByte(c.b);
    pixels_[i + 3] = ToByte(c.a);
}

Color Texture::GetPixel(int x, int y) const {
    // Reads outside the image take the nearest edge pixel, while SetPixel ignores such writes.
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    Restore();
    const size_t i = (size_t(y) * size_t(width_) + size_t(x)) * size_t(BytesPerPixel());
    if (format_ == TextureFormat::R8) return {1.f, 1.f, 1.f, pixels_[i] / 255.f};
    return {pixels_[i] / 255.f, pixels_[i + 1] / 255.f, pixels_[i + 2] / 255.f, pixels_[i + 3] / 255.f};
}

void Texture::Prepare() const {
    if (!pendingPaint_) return;
    // Taken out first: the paint may ask for another paint of this texture.
    const std::function<void()> paint = std::move(pendingPaint_);
    // A moved-from std::function is in an unspecified state, so it is emptied by hand, and before
    // the call, so that a request made by the paint survives.
    pendingPaint_ = nullptr;
    paint();
}

bool Texture::SetPixels(std::vector<uint8_t> pixels) {
    const size_t expected = size_t(width_) * size_t(height_) * size_t(BytesPerPixel());
    if (pixels.size() != expected) {
        LogError("Texture '", name_, "': ", pixels.size(), " bytes of pixels for ", expected, "; ignored");
        return false;
    }
    Tally().Resize(pixels_.capacity(), pixels.capacity());
    pixels_ = std::move(pixels);
    released_ = false;
    // The new image replaces any blocks still waiting; uploaded later, they would put old pixels
    // over it.
    regions_.clear();
    Apply();
    return true;
}

void Texture::ReleaseUploadedPixels() const {
    if (!repaint_ || released_) return;
    Tally().Resize(pixels_.capacity(), 0);
    // Swapping with an empty vector gives up the memory; clear() would keep the capacity.
    std::vector<uint8_t>().swap(pixels_);
    released_ = true;
}

void Texture::Restore() const {
    if (!released_) return;
    std::vector<uint8_t> painted = repaint_();
    // A repaint of the wrong length is cut or padded with zeros, so indexing stays in bounds.
    painted.resize(size_t(width_) * size_t(height_) * size_t(BytesPerPixel()), 0);
    Tally().Resize(0, painted.capacity());
    pixels_ = std::move(painted);
    released_ = false;
}

void Texture::CopyRegion(std::vector<uint8_t>& image, int imageWidth, int bytesPerPixel,
                         const Region& region) {
    // Checks no bounds itself. A 2x2 RGBA8 block at (1, 1) in a 4 wide image copies 8 bytes to
    // offset (1 * 4 + 1) * 4 = 20, then 8 to 36.
    const size_t row = size_t(region.width) * size_t(bytesPerPixel);
    for (int y = 0; y < region.height; ++y)
        std::memcpy(&image[((size_t(region.y) + size_t(y)) * size_t(imageWidth) + size_t(region.x)) *
                           size_t(bytesPerPixel)],
                    &region.pixels[size_t(y) * row], row);
}

void Texture::SetRegion(Region region) {
    const bool inside = region.x >= 0 && region.y >= 0 && region.width >= 0 && region.height >= 0 &&
                        region.x + region.width <= width_ && region.y + region.height <= height_;
    if (!inside ||
        region.pixels.size() != size_t(region.width) * size_t(region.height) * size_t(BytesPerPixel())) {
        LogError("Texture '", name_, "': a block of ", region.width, "x", region.height, " at ", region.x,
                 ",", region.y, " with ", region.pixels.size(), " bytes does not fit; ignored");
        return;
    }
    // The version stays as it is here: the block waits in PendingRegions instead of marking the
    // whole image as changed.
    if (released_) {
        regions_.push_back(std::move(region));
        return;
    }
    CopyRegion(pixels_, width_, BytesPerPixel(), region);
    Apply();
}

}  // namespace engine
