#pragma once
// A TrueType font with a glyph atlas for drawing text: metrics and kerning for layout, and a
// distance-field atlas (R8) so text stays sharp at any size. A glyph is baked into the atlas only
// once something has asked for it and a renderer is about to draw the atlas.
//
// Glyph metrics are in pixels for a font size of 1 pixel (scale them by the size you draw at), with
// y up from the baseline.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class Font {
public:
    struct Glyph {
        uint32_t codepoint = 0;
        float advance = 0.f;  // pen movement
        Vec2 quadMin{0.f};    // quad of the atlas cell relative to the pen on the baseline
        Vec2 quadMax{0.f};
        Vec2 uvMin{0.f};  // in the atlas
        Vec2 uvMax{0.f};
        bool visible = false;               // false for spaces
        int atlasX = 0, atlasY = 0;         // cell's top-left corner in the atlas, rows counted down
        int cellWidth = 0, cellHeight = 0;  // pixels
    };

    static constexpr const char* BoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    static constexpr const char* RegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // Loads a font file. A file that cannot be read or parsed is logged with its path and gives the
    // other DejaVu face, then a tiny built-in block font, so text never disappears. Cached by path.
    static std::shared_ptr<Font> Load(const std::string& path);
    static std::shared_ptr<Font> Bold() { return Load(BoldPath); }
    static std::shared_ptr<Font> Regular() { return Load(RegularPath); }
    // The tiny block font (ASCII only) that stands in when no font file can be read.
    static std::shared_ptr<Font> BuiltIn();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The path the glyphs really come from ("" for the built-in font).
    const std::string& SourcePath() const { return sourcePath_; }
    bool IsBuiltIn() const { return sourcePath_.empty(); }

    float Ascent() const { return ascent_; }    // above the baseline, positive
    float Descent() const { return descent_; }  // below the baseline, negative
    float LineHeight() const { return ascent_ - descent_ + lineGap_; }

    // Glyph of a code point; a missing one falls back to '?' (then to an empty advance). Asking for a
    // glyph books it for baking before the atlas is next drawn.
    const Glyph& GetGlyph(uint32_t codepoint) const;
    bool HasGlyph(uint32_t codepoint) const;
    float Kerning(uint32_t left, uint32_t right) const;
    // Width of one line of UTF-8 text at `pixelSize` (newlines are not special here).
    float MeasureWidth(std::string_view text, float pixelSize) const;

    // The atlas texture; holds the glyphs asked for once a renderer has prepared it for drawing.
    const std::shared_ptr<Texture>& Atlas() const;

    struct Impl;

private:
    Font();
    void Prepare();
    // The atlas cell of a glyph at bake size: false for glyphs that draw nothing.
    bool Cell(uint32_t codepoint, int& width, int& height, int& xoff, int& yoff) const;
    struct GlyphEntry {
        Glyph glyph;
        mutable bool asked = false;
    };
    void Ask(const GlyphEntry& entry) const;
    void ScheduleBake() const;
    // Bakes the glyphs asked for since the last bake into their atlas cells.
    void BakeAsked() const;
    // A glyph's distance field (or the built-in font's blocks) as its atlas cell.
    Texture::Region BakeCell(const Glyph& glyph) const;

    std::unique_ptr<Impl> impl_;
    std::string sourcePath_;
    float ascent_ = 0.8f;
    float descent_ = -0.2f;
    float lineGap_ = 0.f;
    std::unordered_map<uint32_t, GlyphEntry> glyphs_;
    mutable std::vector<uint32_t> unbaked_;
    int atlasWidth_ = 1;
    int atlasHeight_ = 1;
    mutable std::shared_ptr<Texture> atlas_;
};

}  // namespace engine
