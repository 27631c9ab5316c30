/*
 * Tests text from bytes to placed quads: UTF-8 decoding, font metrics and fallbacks, the glyph
 * atlas, and line layout. Glyphs are looked up first and their pixels appear only when the atlas
 * is prepared, so tests that read pixels call Prepare beforehand. Layout is checked against the
 * font's own measurements rather than fixed widths. The installed font files matter, because a
 * font that fails to load is replaced by another.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Utf8.h"

namespace engine {
namespace {

TEST(Utf8Test, DecodesValidTextAndReplacesEachBadByte) {
    // Each byte that cannot be part of a valid sequence gives its own replacement, so the number
    // of replacements shows how far the decoder skipped. The overlong pair C0 AF gives two and the
    // three-byte surrogate gives three, while in the last case the 'z' after the bad byte must
    // survive.
    const struct {
        std::string text;
        std::vector<uint32_t> expected;
    } cases[] = {
        {"A1", {'A', '1'}},
        {"\xC3\x97\xC3\xB7", {0xD7, 0xF7}},                                           // × ÷
        {"\xE2\x82\xAC", {0x20AC}},                                                   // €
        {"\xF0\x9F\x8E\xB2", {0x1F3B2}},                                              // a four-byte emoji
        {"\xC3", {Utf8::Replacement}},                                                // cut short
        {"\xC0\xAF", {Utf8::Replacement, Utf8::Replacement}},                         // overlong
        {"\xED\xA0\x80", {Utf8::Replacement, Utf8::Replacement, Utf8::Replacement}},  // surrogate
        {"a\xFFz", {'a', Utf8::Replacement, 'z'}},
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8::Decode(c.text), c.expected) << c.text;

    std::string encoded;
    // One code point for each encoded length, from one byte to four, appended to the same string
    // so that a wrong length would also spoil its neighbours.
    for (uint32_t cp : {0x41u, 0xD7u, 0x20ACu, 0x1F3B2u}) Utf8::Append(encoded, cp);
    EXPECT_EQ(Utf8::Decode(encoded), (std::vector<uint32_t>{0x41, 0xD7, 0x20AC, 0x1F3B2}));
}

TEST(FontTest, BoldFontHasTheOperatorsAndMeasuresLinearly) {
    const auto font = Font::Bold();
    // Stops here if the font file is absent, since the built-in fallback would make the checks
    // below about a different font.
    ASSERT_FALSE(font->IsBuiltIn()) << "DejaVu Sans Bold is installed with fonts-dejavu-core";
    EXPECT_TRUE(font->HasGlyph(0xD7));
    EXPECT_TRUE(font->HasGlyph(0xF7));
    const float w32 = font->MeasureWidth("+12 \xC3\x97 3", 32.f);
    EXPECT_GT(w32, 0.f);
    // Doubling the size from 32 to 64 must double the width, so advances are not rounded to whole
    // pixels at either size.
    EXPECT_NEAR(font->MeasureWidth("+12 \xC3\x97 3", 64.f), 2.f * w32, 1e-3f);
    EXPECT_FLOAT_EQ(font->MeasureWidth("", 32.f), 0.f);
    EXPECT_GT(font->MeasureWidth("WWW", 20.f), font->MeasureWidth("iii", 20.f));
    EXPECT_GT(font->Ascent(), 0.f);
    EXPECT_LT(font->Descent(), 0.f);
    // An unknown character measures as '?', not as nothing.
    EXPECT_FLOAT_EQ(font->MeasureWidth("\xE4\xB8\x80", 10.f), font->MeasureWidth("?", 10.f));
}

TEST(FontTest, KerningPullsPairsTogether) {
    const auto font = Font::Regular();
    const float pair = font->MeasureWidth("AV", 100.f);
    // Measured one letter at a time, so no pair is present to be kerned.
    const float apart = font->MeasureWidth("A", 100.f) + font->MeasureWidth("V", 100.f);
    EXPECT_LT(font->Kerning('A', 'V'), 0.f);
    // Kerning is given per unit of font size, hence the factor of 100 to compare it with widths
    // measured at 100.
    EXPECT_NEAR(pair, apart + font->Kerning('A', 'V') * 100.f, 1e-3f);
}

TEST(FontTest, MissingFileIsNamedAndFallsBack) {
    Log::SetQuiet(true);
    std::vector<std::string> errors;
    // The sink holds a reference to the local vector, so it has to be removed before the test
    // ends. It is added before Load because the error is reported during that call.
    const uint64_t sink = Log::AddSink([&](LogLevel level, std::string_view m) {
        if (level == LogLevel::Error) errors.emplace_back(m);
    });
    const auto font = Font::Load("/no/such/Font.ttf");
    Log::RemoveSink(sink);
    Log::SetQuiet(false);
    // An assertion, not an expectation, because the next line reads the first element.
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("/no/such/Font.ttf"), std::string::npos);
    EXPECT_EQ(font->SourcePath(), Font::BoldPath);
    EXPECT_GT(font->MeasureWidth("42", 20.f), 0.f);
    // Compares the shared pointers, so a second load must return the same object and not merely an
    // equal fallback.
    EXPECT_EQ(Font::Load("/no/such/Font.ttf"), font) << "cached under the asked path";
}

// The highest distance in a glyph's atlas cell: above 0.5 once the glyph is baked, 0 before.
float HighestDistanceInCell(const Texture& atlas, const Font::Glyph& g) {
    float best = 0.f;
    // Cell rows count down from the top of the atlas while GetPixel counts up from the bottom, so
    // the row is flipped. In an atlas 256 high, row 0 of a cell at atlasY 10 is read at y = 256 -
    // 1 - 10 = 245.
    for (int y = 0; y < g.cellHeight; ++y)
        for (int x = 0; x < g.cellWidth; ++x)
            best = std::max(best, atlas.GetPixel(g.atlasX + x, atlas.Height() - 1 - (g.atlasY + y)).a);
    return best;
}

TEST(FontTest, AtlasIsAnR8DistanceFieldWithGlyphsInside) {
    const auto font = Font::Bold();
    const auto& atlas = font->Atlas();
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->Format(), TextureFormat::R8);
    EXPECT_TRUE(atlas->distanceField);
    const Font::Glyph& g = font->GetGlyph('8');
    ASSERT_TRUE(g.visible);
    EXPECT_LT(g.uvMin.x, g.uvMax.x);
    EXPECT_LT(g.uvMin.y, g.uvMax.y);
    // Bakes the glyph looked up above; before this its cell holds no distances to read.
    atlas->Prepare();
    // The middle of the '8' cell's outline column is inside the glyph (distance above the edge).
    const Vec2 mid = (g.uvMin + g.uvMax) * 0.5f;
    float best = 0.f;
    // Looks at 13 pixels across the middle row and keeps the highest, so the test does not depend
    // on the exact centre pixel falling on a stroke.
    for (int dx = -6; dx <= 6; ++dx) {
        const Color c =
            atlas->GetPixel(int(mid.x * float(atlas->Width())) + dx, int(mid.y * float(atlas->Height())));
        best = std::max(best, c.a);
    }
    EXPECT_GT(best, 0.5f);
    EXPECT_FALSE(font->GetGlyph(' ').visible);
}

TEST(FontTest, GlyphsAreBakedOnceAskedForBeforeTheAtlasIsDrawn) {
    for (const auto& font : {Font::Regular(), Font::BuiltIn()}) {
        SCOPED_TRACE(font->IsBuiltIn() ? "built-in" : "regular");
        const std::shared_ptr<Texture> atlas = font->Atlas();
        // Bakes whatever was asked for so far, so that the glyph looked up next has to be added to
        // an atlas that was already prepared.
        atlas->Prepare();
        // A glyph nothing in this test program asks for elsewhere, looked up after the atlas was drawn.
        const uint32_t late = font->IsBuiltIn() ? '~' : 0xB6;
        const Font::Glyph& g = font->GetGlyph(late);
        ASSERT_TRUE(g.visible);
        EXPECT_EQ(HighestDistanceInCell(*atlas, g), 0.f) << "not baked before a draw";
        // Taken after the lookup and before the second Prepare, so the increase checked below
        // comes from the baking itself.
        const uint64_t version = atlas->Version();
        atlas->Prepare();
        EXPECT_GT(HighestDistanceInCell(*atlas, g), 0.5f);
        EXPECT_GT(atlas->Version(), version) << "uploaded again";
    }
}

TEST(TextLayoutTest, SingleLineMatchesMeasuredWidthAndAligns) {
    const auto font = Font::Bold();
    TextLayoutSettings s;
    s.pixelSize = 40.f;
    const std::string text = "Power +25";
    const TextLayoutResult left = TextLayout::Layout(*font, text, s);
    ASSERT_EQ(left.lineWidths.size(), 1u);
    EXPECT_NEAR(left.lineWidths[0], font->MeasureWidth(text, 40.f), 1e-3f);
    // "Power +25" has nine characters, one of them a space, which leaves eight quads.
    EXPECT_EQ(left.quads.size(), 8u) << "the space has no quad";
    // Descent is negative, so subtracting it adds the part below the baseline to the height.
    EXPECT_NEAR(left.size.y, (font->Ascent() - font->Descent()) * 40.f, 1e-3f);
    // Text runs down from y = 0 to minus the height. A quad may stick out by a fifth of the font
    // size, which is 8 at size 40.
    for (const GlyphQuad& q : left.quads) {
        EXPECT_LE(q.max.y, 0.f + 40.f * 0.2f);
        EXPECT_GE(q.min.y, -left.size.y - 40.f * 0.2f);
    }

    // The left layout had no such width set. The free space is 400 minus the line's width: right
    // alignment shifts each quad by all of it, centring by half.
    s.maxWidth = 400.f;
    s.align = TextAlign::Right;
    const TextLayoutResult right = TextLayout::Layout(*font, text, s);
    EXPECT_NEAR(right.quads.back().min.x - left.quads.back().min.x, 400.f - left.lineWidths[0], 1e-3f);
    s.align = TextAlign::Center;
    const TextLayoutResult centre = TextLayout::Layout(*font, text, s);
    EXPECT_NEAR(centre.quads[0].min.x - left.quads[0].min.x, (400.f - left.lineWidths[0]) * 0.5f, 1e-3f);
}

TEST(TextLayoutTest, WrapsAtSpacesAndBreaksLongWords) {
    const auto font = Font::Regular();
    TextLayoutSettings s;
    s.pixelSize = 20.f;
    // One unit wider than the first three words, so "watch an ad" fits on a line and "to" has to
    // move to the next.
    s.maxWidth = font->MeasureWidth("watch an ad", 20.f) + 1.f;
    const TextLayoutResult r = TextLayout::Layout(*font, "watch an ad to claim", s);
    ASSERT_EQ(r.lineWidths.size(), 2u);
    for (float w : r.lineWidths) EXPECT_LE(w, s.maxWidth);
    EXPECT_NEAR(r.lineWidths[1], font->MeasureWidth("to claim", 20.f), 1e-3f) << "the break eats the space";
    // The first line counts from ascent to descent, and each further line adds one line height.
    EXPECT_NEAR(r.size.y, (font->Ascent() - font->Descent() + font->LineHeight()) * 20.f, 1e-3f);

    // Room for three letters but not four, and no space to break at, so seven letters split into 3
    // + 3 + 1.
    s.maxWidth = font->MeasureWidth("MMM", 20.f) + 0.5f;
    const TextLayoutResult broken = TextLayout::Layout(*font, "MMMMMMM", s);
    EXPECT_EQ(broken.lineWidths.size(), 3u);
    for (float w : broken.lineWidths) EXPECT_LE(w, s.maxWidth);

    // The empty middle line has no quads but still counts, so 'b' lies on line index 2.
    const TextLayoutResult lines = TextLayout::Layout(*font, "a\n\nb", TextLayoutSettings{});
    EXPECT_EQ(lines.lineWidths.size(), 3u) << "explicit newlines, empty lines kept";
    EXPECT_EQ(lines.quads.back().line, 2);
}

TEST(TextLayoutTest, InlineObjectsTakeTheirAdvance) {
    const auto font = Font::Bold();
    TextLayoutSettings s;
    s.pixelSize = 30.f;
    // One advance for each inline object in the text, in order. The only placeholder below takes
    // entry 0 and gets a quad 50 wide.
    s.inlineAdvances = {50.f};
    std::string text = "x";
    Utf8::Append(text, TextLayout::InlineObject);
    text += "x";
    const TextLayoutResult r = TextLayout::Layout(*font, text, s);
    ASSERT_EQ(r.quads.size(), 3u);
    EXPECT_EQ(r.quads[1].inlineIndex, 0);
    EXPECT_NEAR(r.quads[1].max.x - r.quads[1].min.x, 50.f, 1e-4f);
    // The object counts towards the line like a glyph: two letters plus its 50.
    EXPECT_NEAR(r.lineWidths[0], 2.f * font->MeasureWidth("x", 30.f) + 50.f, 1e-3f);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(FontTest, BuiltInFontDrawsAsciiWithoutAnyFile) {
    const auto font = Font::BuiltIn();
    EXPECT_TRUE(font->IsBuiltIn());
    EXPECT_TRUE(font->GetGlyph('7').visible);
    EXPECT_GT(font->MeasureWidth("123", 10.f), 0.f);
    const auto& atlas = font->Atlas();
    // Unlike the atlas of a loaded font this one is not a distance field, and it is sampled with
    // the nearest filter.
    EXPECT_FALSE(atlas->distanceField);
    EXPECT_EQ(atlas->filter, TextureFilter::Nearest);
    // Three bytes but two characters: the multiplication sign takes two bytes and is not in the
    // built-in font, yet it must still produce a quad.
    const TextLayoutResult r = TextLayout::Layout(*font, "A\xC3\x97", TextLayoutSettings{});
    EXPECT_EQ(r.quads.size(), 2u) << "a character it lacks shows as '?'";
}

TEST(FontTest, DamagedFontFileFallsBack) {
    const std::string path = ::testing::TempDir() + "damaged.ttf";
    {
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        // A table directory promising a table far past the end of the file.
        const unsigned char bytes[] = {0,   1,   0, 0, 0, 1, 0, 16, 0,    0, 0,    0, 'c', 'm',
                                       'a', 'p', 0, 0, 0, 0, 0, 0,  0x10, 0, 0x7F, 0, 0,   0};
        std::fwrite(bytes, 1, sizeof bytes, f);
        // Closing flushes the bytes to disk, so this has to happen before Load opens the path.
        std::fclose(f);
    }
    Log::SetQuiet(true);
    const auto font = Font::Load(path);
    Log::SetQuiet(false);
    // The file exists and can be read, so this covers the fallback for bad contents, where the
    // earlier test covers a missing path.
    EXPECT_EQ(font->SourcePath(), Font::BoldPath);
    std::remove(path.c_str());
}

}  // namespace
}  // namespace engine
