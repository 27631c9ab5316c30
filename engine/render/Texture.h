#pragma once
// An image made on the CPU (generated icons, the glyph atlas, gradients) that renderers may upload.
// Pixels are rows from the BOTTOM row up (as uv v = 0 at the bottom), tightly packed.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ByteTally.h"
#include "engine/core/Color.h"
#include "engine/render/GpuResource.h"

namespace engine {

enum class TextureFormat : uint8_t {
    RGBA8,  // 4 bytes a pixel, straight (not premultiplied) alpha
    R8      // 1 byte a pixel, drawn as white with that alpha (glyphs, masks)
};
enum class TextureFilter : uint8_t { Linear, Nearest };
enum class TextureWrap : uint8_t { Repeat, Clamp };

class Texture {
public:
    static constexpr int MaxSize = 8192;

    // A texture of the given size; missing pixels read as zero. A size outside 1..MaxSize is
    // logged and made 1x1; pixels of the wrong length are logged and dropped.
    static std::shared_ptr<Texture> Create(int width, int height, TextureFormat format,
                                           std::vector<uint8_t> pixels = {}, std::string name = {});
    // A 1x1 opaque white texture shared by everyone.
    static const std::shared_ptr<Texture>& White();

    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    ~Texture();

    // The live textures and the pixels they keep on the CPU.
    static const ByteTally& CpuPixels();

    int Width() const { return width_; }
    int Height() const { return height_; }
    TextureFormat Format() const { return format_; }
    int BytesPerPixel() const { return format_ == TextureFormat::RGBA8 ? 4 : 1; }
    const std::string& Name() const { return name_; }
    const std::vector<uint8_t>& Pixels() const {
        Restore();
        return pixels_;
    }

    void SetPixel(int x, int y, const Color& c);
    Color GetPixel(int x, int y) const;
    // Replaces every pixel; the length must be width * height * BytesPerPixel.
    bool SetPixels(std::vector<uint8_t> pixels);
    // Marks the pixels as changed after SetPixel calls, so the next draw uploads them again.
    void Apply() { ++version_; }
    uint64_t Version() const { return version_; }

    // For pictures painted on demand: `paint` runs once, the next time a renderer is about to read the
    // pixels, so a run that draws nothing paints nothing. A later request replaces a pending one.
    void PaintBeforeDraw(std::function<void()> paint) const { pendingPaint_ = std::move(paint); }
    // Runs the pending paint, if any; renderers call it before they read the pixels.
    void Prepare() const;

    // For pictures that can be painted again at any time: once a renderer has uploaded the pixels,
    // the CPU copy is dropped, and `repaint` makes it again for whoever reads the pixels next.
    void SetRepaint(std::function<std::vector<uint8_t>()> repaint) { repaint_ = std::move(repaint); }
    // Renderers call it once the pixels are uploaded; only a texture with a repaint lets them go.
    void ReleaseUploadedPixels() const;

    // A block of pixels, rows from the bottom up like the texture's.
    struct Region {
        int x = 0, y = 0, width = 0, height = 0;
        std::vector<uint8_t> pixels;
    };
    // Puts `region` into an image `imageWidth` pixels wide.
    static void CopyRegion(std::vector<uint8_t>& image, int imageWidth, int bytesPerPixel,
                           const Region& region);
    // Replaces a block of pixels. While the CPU copy is dropped, only the block waits for the renderer
    // (as a partial upload); otherwise it is painted in and the whole texture uploads again.
    void SetRegion(Region region);
    // Blocks set while the CPU copy was dropped; renderers upload them and then clear them.
    const std::vector<Region>& PendingRegions() const { return regions_; }
    void ClearPendingRegions() const { regions_.clear(); }

    TextureFilter filter = TextureFilter::Linear;
    TextureWrap wrap = TextureWrap::Clamp;
    bool mipmaps = true;
    // The R8 channel holds a signed distance (0.5 on the edge) rather than coverage: text atlases.
    bool distanceField = false;

    // Owned by the GPU renderer that uploaded it.
    mutable std::shared_ptr<GpuResource> gpu;

private:
    Texture(int width, int height, TextureFormat format, std::string name);
    static ByteTally& Tally();
    // Paints the pixels again if they were dropped after an upload.
    void Restore() const;

    int width_;
    int height_;
    TextureFormat format_;
    std::string name_;
    mutable std::vector<uint8_t> pixels_;
    uint64_t version_ = 1;
    mutable std::function<void()> pendingPaint_;
    std::function<std::vector<uint8_t>()> repaint_;
    mutable bool released_ = false;
    mutable std::vector<Region> regions_;
};

}  // namespace engine
