/*
 * Loads a TrueType font, or builds a block font from stb_easy_font, and serves glyph metrics and a
 * one-channel atlas painted on demand. Prepare fixes the metrics and atlas cells of the charset;
 * GetGlyph then queues a visible glyph the first time it is asked for, and a hook on the texture
 * bakes the queue before drawing. Cell and BakeCell must agree on the size and margins of a cell.
 * Const methods fill the queue, the atlas and the kerning cache without a lock, so a font must not
 * be used from several threads at once.
 */
#include "engine/render/Font.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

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
    // Must stay unchanged as long as `info` is used: stb_truetype keeps a pointer into these bytes
    // and copies nothing.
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

// Printable ASCII, Latin-1 from the no-break space on, and some punctuation, arrows and symbols.
// It has to include '?', which GetGlyph shows for characters the font lacks.
std::vector<uint32_t> Charset() {
    std::vector<uint32_t> cps;
    for (uint32_t c = 32; c < 127; ++c) cps.push_back(c);
    for (uint32_t c = 160; c < 256; ++c) cps.push_back(c);
    for (uint32_t c :
         {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x2022u, 0x2026u, 0x20ACu, 0x2122u, 0x2190u,
          0x2191u, 0x2192u, 0x2193u, 0x2212u, 0x221Eu, 0x2605u, 0x2713u, 0xFFFDu})
        cps.push_back(c);
    return cps;
}

bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // An empty file counts as unreadable, so Load moves on to the next candidate.
    return !out.empty();
}

// TrueType numbers are big-endian. There is no bounds check here; the caller makes sure that the
// bytes exist.
uint32_t ReadBig(const std::vector<unsigned char>& d, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | d[at + size_t(i)];
    return v;
}

// stb_truetype trusts the file's table offsets; a cut or damaged file must not send it reading past
// the end, so every table has to lie inside the data.
bool TableDirectoryIsSound(const std::vector<unsigned char>& d) {
    if (d.size() < 12) return false;
    const uint32_t tables = ReadBig(d, 4, 2);
    // The header takes 12 bytes and each record 16, so 10 tables need 172 bytes. This must hold
    // before the loop reads a record.
    if (12 + size_t(tables) * 16 > d.size()) return false;
    for (uint32_t t = 0; t < tables; ++t) {
        const size_t record = 12 + size_t(t) * 16;
        // Held in 64 bits so that an offset and length near the 32-bit limit cannot wrap round to
        // a small sum and pass.
        const uint64_t offset = ReadBig(d, record + 8, 4), length = ReadBig(d, record + 12, 4);
        if (offset + length > d.size()) return false;
    }
    return tables > 0;
}

// Rows of glyph cells packed left to right, top to bottom.
struct ShelfPacker {
    int width;
    int x = 0, y = 0, rowHeight = 0;
    // A cell that does not fit the rest of the row opens a new one below the tallest cell so far:
    // at width 1024 and x 1000, a cell 40 wide goes to x 0. One wider than the atlas is refused
    // and leaves the outputs untouched.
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
    // Counts the row still being filled.
    int Height() const { return y + rowHeight; }
};

int NextPowerOfTwo(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}

}  // namespace

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() {
    if (atlas_) atlas_->PaintBeforeDraw(nullptr);
}

std::shared_ptr<Font> Font::Load(const std::string& path) {
    // Keyed by the path asked for, not the file used, so a missing font is searched for and logged
    // once and its substitute is returned from then on.
    static std::map<std::string, std::shared_ptr<Font>> cache;
    if (const auto it = cache.find(path); it != cache.end()) return it->second;

    std::vector<std::string> candidates{path};
    for (const char* fallback : {BoldPath, RegularPath})
        if (path != fallback) candidates.emplace_back(fallback);

    std::shared_ptr<Font> font(new Font());
    for (const std::string& candidate : candidates) {
        // The candidates share one Font, whose metrics and source path are set on success alone.
        // An empty source path after the loop therefore means that none could be used.
        Impl& impl = *font->impl_;
        if (!ReadFile(candidate, impl.data)) {
            LogError("Font: cannot read '", candidate, "'",
                     candidate == candidates.back() ? "" : "; trying the next font");
            continue;
        }
        const int offset =
            TableDirectoryIsSound(impl.data) ? stbtt_GetFontOffsetForIndex(impl.data.data(), 0) : -1;
        if (offset < 0 || !stbtt_InitFont(&impl.info, impl.data.data(), offset)) {
            LogError("Font: '", candidate, "' is not a TrueType font");
            continue;
        }
        impl.emScale = stbtt_ScaleForMappingEmToPixels(&impl.info, 1.f);
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&impl.info, &ascent, &descent, &gap);
        // Metrics are stored as fractions of an em, so multiplying by a pixel size gives pixels.
        font->ascent_ = float(ascent) * impl.emScale;
        font->descent_ = float(descent) * impl.emScale;
        font->lineGap_ = float(gap) * impl.emScale;
        font->sourcePath_ = candidate;
        if (candidate != path) LogWarning("Font: using '", candidate, "' in place of '", path, "'");
        break;
    }
    if (font->sourcePath_.empty()) {
        LogError("Font: no font file could be read for '", path, "'; using the built-in block font");
        // Drops the half-filled Font for the shared block font, which BuiltIn has already
        // prepared.
        font = BuiltIn();
    } else {
        font->Prepare();
    }
    cache.emplace(path, font);
    return font;
}

std::shared_ptr<Font> Font::BuiltIn() {
    static const std::shared_ptr<Font> font = [] {
        std::shared_ptr<Font> f(new Font());
        f->impl_->builtIn = true;
        f->ascent_ = BuiltInBaseline / BuiltInEm;
        // Negative because it lies below the baseline. With 7 units above, 2 below and a gap of 3,
        // a line takes 12 units.
        f->descent_ = -2.f / BuiltInEm;
        f->lineGap_ = 3.f / BuiltInEm;
        f->Prepare();
        return f;
    }();
    return font;
}

bool Font::HasGlyph(uint32_t codepoint) const {
    return glyphs_.count(codepoint) != 0;
}

// A missing character yields the '?' entry, or an empty glyph if that is missing too. The result's
// codepoint may thus differ from the one asked for.
const Font::Glyph& Font::GetGlyph(uint32_t codepoint) const {
    static const Glyph none;
    auto it = glyphs_.find(codepoint);
    if (it == glyphs_.end()) it = glyphs_.find(uint32_t('?'));
    if (it == glyphs_.end()) return none;
    if (!it->second.asked) Ask(it->second);
    return it->second.glyph;
}

void Font::Ask(const GlyphEntry& entry) const {
    // Marked before the visibility test, so a space is not looked at again although it never
    // enters the queue.
    entry.asked = true;
    if (!entry.glyph.visible) return;
    unbaked_.push_back(entry.glyph.codepoint);
    // The first glyph of a batch sets the hook and later ones just join the queue. Before the
    // atlas exists nothing can be set; Atlas does it on creation.
    if (atlas_ && unbaked_.size() == 1) ScheduleBake();
}

void Font::ScheduleBake() const {
    // The atlas may outlive its font in a renderer's hands; the font takes the paint back when it goes.
    atlas_->PaintBeforeDraw([this] { BakeAsked(); });
}

void Font::BakeAsked() const {
    for (const uint32_t cp : unbaked_) atlas_->SetRegion(BakeCell(glyphs_.at(cp).glyph));
    // Emptying the queue lets the next new glyph count as first and set the hook again.
    unbaked_.clear();
}

float Font::Kerning(uint32_t left, uint32_t right) const {
    // Zero stands for no neighbour, as at the start of a line.
    if (impl_->builtIn || left == 0 || right == 0) return 0.f;
    // The left character fills the upper 32 bits, so "AV" and "VA" get separate entries.
    const uint64_t key = (uint64_t(left) << 32) | right;
    auto& cache = impl_->kerning;
    if (const auto it = cache.find(key); it != cache.end()) return it->second;
    const float k =
        float(stbtt_GetCodepointKernAdvance(&impl_->info, int(left), int(right))) * impl_->emScale;
    cache.emplace(key, k);
    return k;
}

// Measuring goes through GetGlyph, so it also queues the glyphs for baking. A line break restarts
// the kerning but not the sum.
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
        // Uses the glyph's own codepoint, so a substituted '?' is kerned as '?'.
        width += Kerning(previous, g.codepoint) + g.advance;
        previous = g.codepoint;
    }
    return width * pixelSize;
}

const std::shared_ptr<Texture>& Font::Atlas() const {
    if (atlas_) return atlas_;
    atlas_ = Texture::Create(atlasWidth_, atlasHeight_, TextureFormat::R8, {},
                             impl_->builtIn ? "built-in font atlas" : sourcePath_ + " atlas");
    // The block font holds plain on/off pixels, so it is sampled as an ordinary image with hard
    // edges.
    atlas_->distanceField = !impl_->builtIn;
    atlas_->filter = impl_->builtIn ? TextureFilter::Nearest : TextureFilter::Linear;
    atlas_->mipmaps = false;
    // Catches up on glyphs asked for before there was a texture to hook.
    if (!unbaked_.empty()) ScheduleBake();
    return atlas_;
}

bool Font::Cell(uint32_t cp, int& w, int& h, int& xoff, int& yoff) const {
    if (impl_->builtIn) {
        char text[2] = {char(cp), 0};
        // A quad takes 64 bytes, so there is room for 64 of them.
        std::vector<char> buffer(4096);
        if (stb_easy_font_print(0.f, 0.f, text, nullptr, buffer.data(), int(buffer.size())) == 0)
            return false;
        // One blank pixel on either side, matched by the offset of -1 here and the +1 in BakeCell.
        w = stb_easy_font_width(text) + 2;
        h = 12;
        xoff = -1;
        yoff = -int(BuiltInBaseline) - 1;
        return true;
    }
    // The box stb_truetype's distance-field baker uses: the glyph's pixel box grown by the padding.
    const float scale = stbtt_ScaleForMappingEmToPixels(&impl_->info, BakeSize);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBoxSubpixel(&impl_->info, int(cp), scale, scale, 0.f, 0.f, &x0, &y0, &x1, &y1);
    // No outline, as for a space: without a cell the glyph stays invisible but keeps its advance.
    if (x0 == x1 || y0 == y1) return false;
    w = x1 - x0 + 2 * Padding;
    h = y1 - y0 + 2 * Padding;
    xoff = x0 - Padding;
    yoff = y0 - Padding;
    return true;
}

void Font::Prepare() {
    // Metrics and atlas places for the whole charset up front; the atlas pixels wait until
    // something draws, so headless runs lay text out without baking it.
    struct Placed {
        uint32_t cp;
        int w, h, xoff, yoff;
    };
    std::vector<Placed> cells;
    for (uint32_t cp : Charset()) {
        Glyph g;
        g.codepoint = cp;
        if (impl_->builtIn) {
            if (cp > 126) continue;
            char text[2] = {char(cp), 0};
            g.advance = float(stb_easy_font_width(text)) / BuiltInEm;
        } else {
            // Glyph index 0 means the font lacks the character; leaving it out makes GetGlyph fall
            // back to '?'. The space is exempt so that words stay apart.
            if (cp != ' ' && stbtt_FindGlyphIndex(&impl_->info, int(cp)) == 0) continue;
            int advance = 0, bearing = 0;
            stbtt_GetCodepointHMetrics(&impl_->info, int(cp), &advance, &bearing);
            g.advance = float(advance) * impl_->emScale;
        }
        // Stored before Cell is tried, so that characters with nothing to draw still have an
        // advance.
        glyphs_.emplace(cp, GlyphEntry{g});
        Placed p{cp, 0, 0, 0, 0};
        if (Cell(cp, p.w, p.h, p.xoff, p.yoff)) cells.push_back(p);
    }
    // Tall cells first packs the shelves tighter.
    std::sort(cells.begin(), cells.end(),
              [](const Placed& a, const Placed& b) { return a.h != b.h ? a.h > b.h : a.cp < b.cp; });
    atlasWidth_ = impl_->builtIn ? 128 : AtlasWidth;
    ShelfPacker packer{atlasWidth_};
    std::vector<std::pair<int, int>> corners(cells.size());
    // The extra pixel keeps a gap between neighbours, so linear filtering does not mix one glyph
    // into the next.
    for (size_t i = 0; i < cells.size(); ++i)
        packer.Place(cells[i].w + 1, cells[i].h + 1, corners[i].first, corners[i].second);
    // Texture coordinates divide by this height, so they have to wait until packing is done.
    atlasHeight_ = NextPowerOfTwo(std::max(packer.Height(), 1));
    const float size = impl_->builtIn ? BuiltInEm : BakeSize;
    const float width = float(atlasWidth_), height = float(atlasHeight_);
    for (size_t i = 0; i < cells.size(); ++i) {
        const Placed& c = cells[i];
        const auto [x, y] = corners[i];  // top-left, rows counted downward
        Glyph& g = glyphs_[c.cp].glyph;
        g.visible = true;
        // Cell offsets count down from the baseline, quad coordinates up, hence the sign change:
        // yoff -40 and height 50 put the bottom at -10/48 and the top at 40/48 of an em.
        g.quadMin = Vec2(float(c.xoff), -float(c.yoff + c.h)) / size;
        g.quadMax = Vec2(float(c.xoff + c.w), -float(c.yoff)) / size;
        // Texture rows go bottom up: atlas row y (down) is texture row height - 1 - y.
        g.uvMin = Vec2(float(x) / width, (height - float(y + c.h)) / height);
        g.uvMax = Vec2(float(x + c.w) / width, (height - float(y)) / height);
        g.atlasX = x;
        g.atlasY = y;
        g.cellWidth = c.w;
        g.cellHeight = c.h;
    }
}

Texture::Region Font::BakeCell(const Glyph& g) const {
    // Atlas rows go top down, the texture's bottom up.
    Texture::Region cell{g.atlasX, atlasHeight_ - g.atlasY - g.cellHeight, g.cellWidth, g.cellHeight, {}};
    cell.pixels.assign(size_t(g.cellWidth) * size_t(g.cellHeight), 0);
    const auto put = [&](int x, int y, uint8_t value) {
        // Pixels outside the cell are dropped, so a bitmap larger than the cell cannot write past
        // the buffer.
        if (x < 0 || y < 0 || x >= g.cellWidth || y >= g.cellHeight) return;
        // Flips the rows: in a cell 50 high, row 0 from the top is stored as row 49.
        cell.pixels[size_t(g.cellHeight - 1 - y) * size_t(g.cellWidth) + size_t(x)] = value;
    };
    if (impl_->builtIn) {
        char text[2] = {char(g.codepoint), 0};
        std::vector<char> buffer(4096);
        const int quads = stb_easy_font_print(0.f, 0.f, text, nullptr, buffer.data(), int(buffer.size()));
        for (int q = 0; q < quads; ++q) {
            // Each quad is four 16-byte vertices that begin with x, y and z as floats. The first
            // and third, at bytes 0 and 32, are opposite corners and give the whole rectangle.
            float v0[3], v2[3];
            std::memcpy(v0, buffer.data() + q * 64, sizeof v0);
            std::memcpy(v2, buffer.data() + q * 64 + 32, sizeof v2);
            for (int y = int(v0[1]); y < int(v2[1]); ++y)
                for (int x = int(v0[0]); x < int(v2[0]); ++x) put(x + 1, y + 1, 255);
        }
        return cell;
    }
    const float scale = stbtt_ScaleForMappingEmToPixels(&impl_->info, BakeSize);
    int w = 0, h = 0, xoff = 0, yoff = 0;
    // The outline has the value 128 and a pixel of distance is worth about 21.3: 3 pixels outside
    // gives 64, and 6 pixels, the full padding, gives 0.
    unsigned char* sdf = stbtt_GetCodepointSDF(&impl_->info, scale, int(g.codepoint), Padding, 128,
                                               128.f / float(Padding), &w, &h, &xoff, &yoff);
    // Without a bitmap the cell goes back as zeros.
    if (!sdf) return cell;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) put(x, y, sdf[y * w + x]);
    stbtt_FreeSDF(sdf, nullptr);
    return cell;
}

}  // namespace engine
