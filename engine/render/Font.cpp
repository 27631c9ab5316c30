#include "engine/render/Font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>

#include <stb/stb_truetype.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wunused-function"
#endif
#include <stb/stb_easy_font.h>
#pragma GCC diagnostic pop

#include "engine/core/Log.h"
#include "engine/render/Utf8.h"

namespace engine {

struct Font::Impl {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float emScale = 0.f;  // font units to pixels for a 1-pixel em
    bool builtIn = false;
    mutable std::unordered_map<uint64_t, float> kerning;
};

namespace {

// Baked distance fields: em size, padding around each glyph, and the distance scale that maps
// `Padding` pixels to the full byte range either side of the 0.5 edge.
constexpr float BakeSize = 48.f;
constexpr int Padding = 6;
constexpr int AtlasWidth = 1024;

// The built-in block font's grid: caps 7 units high on a baseline at 7, descenders to 9.
constexpr float BuiltInEm = 9.f;
constexpr float BuiltInBaseline = 7.f;

std::vector<uint32_t> Charset() {
    std::vector<uint32_t> cps;
    for (uint32_t c = 32; c < 127; ++c) cps.push_back(c);
    for (uint32_t c = 160; c < 256; ++c) cps.push_back(c);
    for (uint32_t c : {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x2022u, 0x2026u, 0x20ACu, 0x2122u,
                       0x2190u, 0x2191u, 0x2192u, 0x2193u, 0x2212u, 0x221Eu, 0x2605u, 0x2713u, 0xFFFDu})
        cps.push_back(c);
    return cps;
}

bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !out.empty();
}

// Rows of glyph cells packed left to right, top to bottom.
struct ShelfPacker {
    int width;
    int x = 0, y = 0, rowHeight = 0;
    bool Place(int w, int h, int& outX, int& outY) {
        if (w > width) return false;
        if (x + w > width) {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        outX = x;
        outY = y;
        x += w;
        rowHeight = std::max(rowHeight, h);
        return true;
    }
    int Height() const { return y + rowHeight; }
};

struct Bitmap {
    uint32_t cp;
    int w = 0, h = 0, xoff = 0, yoff = 0;  // yoff: top row below the baseline, y down
    std::vector<uint8_t> pixels;            // rows top down
    int atlasX = 0, atlasY = 0;             // top-left corner, y down
};

int NextPowerOfTwo(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}

}  // namespace

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path) {
    static std::map<std::string, std::shared_ptr<Font>> cache;
    if (const auto it = cache.find(path); it != cache.end()) return it->second;

    std::vector<std::string> candidates{path};
    for (const char* fallback : {BoldPath, RegularPath})
        if (path != fallback) candidates.emplace_back(fallback);

    std::shared_ptr<Font> font(new Font());
    for (const std::string& candidate : candidates) {
        Impl& impl = *font->impl_;
        if (!ReadFile(candidate, impl.data)) {
            LogError("Font: cannot read '", candidate, "'", candidate == candidates.back() ? "" : "; trying the next font");
            continue;
        }
        const int offset = stbtt_GetFontOffsetForIndex(impl.data.data(), 0);
        if (offset < 0 || !stbtt_InitFont(&impl.info, impl.data.data(), offset)) {
            LogError("Font: '", candidate, "' is not a TrueType font");
            continue;
        }
        impl.emScale = stbtt_ScaleForMappingEmToPixels(&impl.info, 1.f);
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&impl.info, &ascent, &descent, &gap);
        font->ascent_ = float(ascent) * impl.emScale;
        font->descent_ = float(descent) * impl.emScale;
        font->lineGap_ = float(gap) * impl.emScale;
        font->sourcePath_ = candidate;
        if (candidate != path) LogWarning("Font: using '", candidate, "' in place of '", path, "'");
        break;
    }
    if (font->sourcePath_.empty()) {
        LogError("Font: no font file could be read for '", path, "'; using the built-in block font");
        font->impl_->data.clear();
        font->impl_->builtIn = true;
        font->ascent_ = BuiltInBaseline / BuiltInEm;
        font->descent_ = -2.f / BuiltInEm;
        font->lineGap_ = 3.f / BuiltInEm;
    }
    // Metrics for the whole charset up front; the atlas waits until something draws.
    for (uint32_t cp : Charset()) {
        Glyph g;
        g.codepoint = cp;
        if (font->impl_->builtIn) {
            if (cp > 126) continue;
            char s[2] = {char(cp), 0};
            g.advance = float(stb_easy_font_width(s)) / BuiltInEm;
        } else {
            if (cp != ' ' && stbtt_FindGlyphIndex(&font->impl_->info, int(cp)) == 0) continue;
            int advance = 0, bearing = 0;
            stbtt_GetCodepointHMetrics(&font->impl_->info, int(cp), &advance, &bearing);
            g.advance = float(advance) * font->impl_->emScale;
        }
        font->glyphs_.emplace(cp, g);
    }
    cache.emplace(path, font);
    return font;
}

bool Font::HasGlyph(uint32_t codepoint) const { return glyphs_.count(codepoint) != 0; }

const Font::Glyph& Font::GetGlyph(uint32_t codepoint) const {
    static const Glyph none;
    if (const auto it = glyphs_.find(codepoint); it != glyphs_.end()) return it->second;
    if (const auto it = glyphs_.find(uint32_t('?')); it != glyphs_.end()) return it->second;
    return none;
}

float Font::Kerning(uint32_t left, uint32_t right) const {
    if (impl_->builtIn || left == 0 || right == 0) return 0.f;
    const uint64_t key = (uint64_t(left) << 32) | right;
    auto& cache = impl_->kerning;
    if (const auto it = cache.find(key); it != cache.end()) return it->second;
    const float k = float(stbtt_GetCodepointKernAdvance(&impl_->info, int(left), int(right))) * impl_->emScale;
    cache.emplace(key, k);
    return k;
}

float Font::MeasureWidth(std::string_view text, float pixelSize) const {
    float width = 0.f;
    uint32_t previous = 0;
    for (size_t i = 0; i < text.size();) {
        const uint32_t cp = Utf8::Next(text, i);
        if (cp == '\n' || cp == '\r') {
            previous = 0;
            continue;
        }
        const Glyph& g = GetGlyph(cp);
        width += Kerning(previous, g.codepoint) + g.advance;
        previous = g.codepoint;
    }
    return width * pixelSize;
}

const std::shared_ptr<Texture>& Font::Atlas() const {
    if (!atlas_) BuildAtlas();
    return atlas_;
}

void Font::BuildAtlas() const {
    std::vector<Bitmap> bitmaps;
    const bool builtIn = impl_->builtIn;
    const float size = builtIn ? BuiltInEm : BakeSize;
    for (auto& [cp, glyph] : glyphs_) {
        Bitmap b;
        b.cp = cp;
        if (builtIn) {
            char s[2] = {char(cp), 0};
            std::vector<char> buffer(4096);
            const int quads = stb_easy_font_print(0.f, 0.f, s, nullptr, buffer.data(), int(buffer.size()));
            if (quads == 0) continue;
            b.w = stb_easy_font_width(s) + 2;
            b.h = 12;
            b.xoff = -1;
            b.yoff = -int(BuiltInBaseline) - 1;
            b.pixels.assign(size_t(b.w * b.h), 0);
            for (int q = 0; q < quads; ++q) {
                const float* v0 = reinterpret_cast<const float*>(buffer.data() + q * 64);
                const float* v2 = reinterpret_cast<const float*>(buffer.data() + q * 64 + 32);
                for (int y = int(v0[1]); y < int(v2[1]); ++y)
                    for (int x = int(v0[0]); x < int(v2[0]); ++x)
                        if (x + 1 >= 0 && x + 1 < b.w && y + 1 >= 0 && y + 1 < b.h) b.pixels[size_t((y + 1) * b.w + x + 1)] = 255;
            }
        } else {
            const float scale = stbtt_ScaleForMappingEmToPixels(&impl_->info, BakeSize);
            unsigned char* sdf = stbtt_GetCodepointSDF(&impl_->info, scale, int(cp), Padding, 128,
                                                       128.f / float(Padding), &b.w, &b.h, &b.xoff, &b.yoff);
            if (!sdf) continue;
            b.pixels.assign(sdf, sdf + size_t(b.w) * size_t(b.h));
            stbtt_FreeSDF(sdf, nullptr);
        }
        bitmaps.push_back(std::move(b));
    }
    // Tall glyphs first packs the shelves tighter.
    std::sort(bitmaps.begin(), bitmaps.end(), [](const Bitmap& a, const Bitmap& b) {
        return a.h != b.h ? a.h > b.h : a.cp < b.cp;
    });
    const int width = builtIn ? 128 : AtlasWidth;
    ShelfPacker packer{width};
    for (Bitmap& b : bitmaps) packer.Place(b.w + 1, b.h + 1, b.atlasX, b.atlasY);
    const int height = NextPowerOfTwo(std::max(packer.Height(), 1));

    // Texture rows go bottom up: atlas row y (down) lands in texture row height - 1 - y.
    std::vector<uint8_t> pixels(size_t(width) * size_t(height), 0);
    for (const Bitmap& b : bitmaps) {
        for (int y = 0; y < b.h; ++y)
            std::copy_n(b.pixels.begin() + y * b.w, b.w,
                        pixels.begin() + std::ptrdiff_t(height - 1 - (b.atlasY + y)) * width + b.atlasX);
        Glyph& g = glyphs_[b.cp];
        g.visible = true;
        g.quadMin = Vec2(float(b.xoff), -float(b.yoff + b.h)) / size;
        g.quadMax = Vec2(float(b.xoff + b.w), -float(b.yoff)) / size;
        g.uvMin = Vec2(float(b.atlasX) / float(width), float(height - (b.atlasY + b.h)) / float(height));
        g.uvMax = Vec2(float(b.atlasX + b.w) / float(width), float(height - b.atlasY) / float(height));
    }
    atlas_ = Texture::Create(width, height, TextureFormat::R8, std::move(pixels),
                             builtIn ? "built-in font atlas" : sourcePath_ + " atlas");
    atlas_->distanceField = !builtIn;
    atlas_->filter = builtIn ? TextureFilter::Nearest : TextureFilter::Linear;
    atlas_->mipmaps = false;
}

}  // namespace engine
