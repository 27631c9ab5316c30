/*
 * Follows marked-up text through its stages: RichText::Parse turns it into styled elements,
 * RichTextLayout::Layout places them as items in a box, and the Text component uses both for
 * measuring, fitting and drawing. A monospace measurer makes each glyph half its font size wide
 * and each line one size tall, so expected values can be worked out in the head. Parser results
 * are compared as short strings, layout results as numbers.
 */
#include <string>
#include <vector>

#include "UITestScene.h"
#include "engine/render/BasicIcons.h"
#include "engine/ui/RichText.h"
#include "engine/ui/RichTextLayout.h"
#include "engine/ui/SpriteSheet.h"
#include "engine/ui/Text.h"
#include "support/LogLines.h"

namespace engine {
namespace {

using testsupport::MonospaceMeasurer;
using testsupport::UITest;
using Kind = RichTextElement::Kind;

// One character per glyph, 'S<n>' per sprite, '|' per line break, '_' after underlined glyphs.
std::string Describe(const std::vector<RichTextElement>& elements) {
    // The code point is cut down to a char, so this form suits ASCII text only.
    std::string out;
    for (const auto& e : elements) {
        if (e.kind == Kind::Glyph) out += char(e.codepoint);
        if (e.kind == Kind::Sprite) out += "S" + std::to_string(e.spriteIndex);
        if (e.kind == Kind::LineBreak) out += '|';
        if (e.kind == Kind::Glyph && e.style.underline) out += '_';
    }
    return out;
}

TEST(RichTextParse, TagsBecomeStylesAndUnknownOrMalformedTagsStayText) {
    struct Case {
        const char* text;
        const char* described;
    };
    // A tag that is unknown or has a bad value stays in the text character by character, closer
    // included, as with <b>. In "<<u>x" the first bracket is literal and the tag after it still
    // works. A carriage return with its line feed makes one break, not two.
    const Case cases[] = {
        {"12 <sprite=0>", "12 S0"},       {"<sprite=12>x", "S12x"},
        {"a<br>b\nc", "a|b|c"},           {"a\r\nb", "a|b"},
        {"<u>ab</u>c", "a_b_c"},          {"<U>a</U>", "a_"},
        {"</u></color></size>x", "x"},  // stray closers are harmless
        {"<b>bold</b>", "<b>bold</b>"},   {"<sprite=-1>", "<sprite=-1>"},
        {"<sprite=x>", "<sprite=x>"},     {"<color=#12345>x", "<color=#12345>x"},
        {"<color=red>x", "<color=red>x"}, {"<size=0>x", "<size=0>x"},
        {"a < b > c", "a < b > c"},       {"<<u>x", "<x_"},
        {"unclosed <u", "unclosed <u"},   {"", ""},
    };
    // One vector serves all cases, so Parse must replace its contents: the empty text comes after
    // a case that filled it and still has to give nothing.
    std::vector<RichTextElement> out;
    for (const Case& c : cases) {
        RichText::Parse(c.text, RichTextStyle{}, true, out);
        EXPECT_EQ(Describe(out), c.described) << "text: " << c.text;
    }
    RichText::Parse("<u>a</u><br>", RichTextStyle{}, false, out);
    EXPECT_EQ(Describe(out), "<u>a</u><br>") << "tags off: everything literal";
}

TEST(RichTextParse, ColourAndSizeNestAndPop) {
    std::vector<RichTextElement> out;
    RichText::Parse("a<color=#FF0000>b<size=50%>c<color=#00FF0080>d</color>e</size>f</color>g",
                    RichTextStyle{Color::White(), 40.f, false}, true, out);
    ASSERT_EQ(out.size(), 7u);
    const Color red = Color::FromRgb(0xFF0000);
    const Color halfGreen = Color::FromRgb(0x00FF00, 128.f / 255.f);
    // One entry for each letter from a to g. Closing the inner colour at e returns to red but
    // keeps the size of 20, and closing the size at f brings back 40 while red stays: the two are
    // tracked apart. The alpha 80 in hex is 128 of 255.
    const std::vector<std::pair<Color, float>> expected = {{Color::White(), 40.f}, {red, 40.f}, {red, 20.f},
                                                           {halfGreen, 20.f},      {red, 20.f}, {red, 40.f},
                                                           {Color::White(), 40.f}};
    for (size_t i = 0; i < out.size(); ++i) {
        EXPECT_EQ(out[i].style.color, expected[i].first) << "element " << i;
        EXPECT_FLOAT_EQ(out[i].style.size, expected[i].second) << "element " << i;
    }
    // Without a percent sign the size is absolute.
    RichText::Parse("<size=60>x", RichTextStyle{}, true, out);
    EXPECT_FLOAT_EQ(out.at(0).style.size, 60.f);
}

TEST(RichTextParse, Utf8AndStripTags) {
    std::vector<RichTextElement> out;
    // The two bytes C3 A9 make code point E9 and the three bytes E2 82 AC make 20AC, so five bytes
    // of text give only two elements, and the underline reaches the second one.
    RichText::Parse("\xC3\xA9<u>\xE2\x82\xAC</u>", RichTextStyle{}, true, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].codepoint, 0xE9u);
    EXPECT_EQ(out[1].codepoint, 0x20ACu);
    EXPECT_TRUE(out[1].style.underline);
    // A break turns into a newline and a sprite vanishes, but the space after it remains.
    EXPECT_EQ(RichText::StripTags("Level <u>5</u><br><sprite=0> 100"), "Level 5\n 100");
}

class RichTextLayoutTest : public ::testing::Test {
protected:
    // The base size goes into both the parser's style and the layout settings, so the two agree on
    // the size of untagged text. The sheet holds sprites 0 and 1 only.
    RichTextLayoutResult Lay(const std::string& text, RichTextSettings settings) {
        std::vector<RichTextElement> elements;
        RichText::Parse(text, RichTextStyle{Color::White(), settings.baseSize, false}, true, elements);
        RichTextLayoutResult result;
        RichTextLayout::Layout(elements, measurer, &sheet, settings, result);
        return result;
    }
    void SetUp() override {
        // A square sprite 0 and a 2:1 sprite 1.
        sheet.Set(0, Sprite::FromTexture(Texture::Create(8, 8, TextureFormat::RGBA8)));
        sheet.Set(1, Sprite::FromTexture(Texture::Create(16, 8, TextureFormat::RGBA8)));
    }
    MonospaceMeasurer measurer;
    SpriteSheet sheet;
};

TEST_F(RichTextLayoutTest, MeasuredWidthCountsGlyphsSpritesAndSizes) {
    struct Case {
        const char* text;
        float width;
    };
    // Size 20: a glyph advances 10; a sprite is one line tall (20) times its aspect.
    const Case cases[] = {
        {"abcd", 40.f},
        {"12 <sprite=0>", 50.f},
        {"<sprite=1>", 40.f},
        {"ab<size=40>cd</size>", 60.f},
        {"<u>ab</u>", 20.f},
        {"ab   ", 20.f},  // trailing spaces do not count
        {"abc\nabcdef\nab", 60.f},
        {"<sprite=9>ab", 20.f},  // not in this sheet: nothing
        {"", 0.f},
    };
    RichTextSettings settings;
    settings.baseSize = 20.f;
    settings.wrap = false;
    for (const Case& c : cases) EXPECT_FLOAT_EQ(Lay(c.text, settings).size.x, c.width) << "text: " << c.text;
}

TEST_F(RichTextLayoutTest, WrapsAtSpacesAndSplitsOverlongWords) {
    RichTextSettings settings;
    settings.baseSize = 20.f;
    settings.box = Rect(0.f, 0.f, 100.f, 500.f);
    // Two words and a space take 90; a further space and word would need 140, so the third word
    // moves down and the space at the break counts for neither line.
    RichTextLayoutResult r = Lay("aaaa bbbb cccc", settings);  // words of 40, space of 10
    EXPECT_EQ(r.lineWidths, (std::vector<float>{90.f, 40.f}));
    EXPECT_FALSE(r.splitWord);
    EXPECT_FLOAT_EQ(r.size.y, 2 * 20.f);

    // There is no space to break at, so the word is cut after the ten glyphs that fit, and
    // splitWord reports it.
    r = Lay("aaaaaaaaaaaaaaa", settings);  // 150 wide
    EXPECT_EQ(r.lineWidths, (std::vector<float>{100.f, 50.f}));
    EXPECT_TRUE(r.splitWord);

    settings.wrap = false;
    r = Lay("aaaa bbbb cccc", settings);
    EXPECT_EQ(r.lineWidths, (std::vector<float>{140.f}));
}

TEST_F(RichTextLayoutTest, AlignmentPlacesLinesInTheBox) {
    struct Case {
        TextAnchor alignment;
        Vec2 firstGlyphMin;
    };
    // Box 100 x 100 at (0, 0), text "ab" of 20 x 20 at size 20; glyph quads start 0.2 em below the
    // baseline, which is 0.8 em under the line top.
    const Case cases[] = {
        {TextAnchor::UpperLeft, {0.f, 80.f}},     {TextAnchor::UpperCenter, {40.f, 80.f}},
        {TextAnchor::UpperRight, {80.f, 80.f}},   {TextAnchor::MiddleLeft, {0.f, 40.f}},
        {TextAnchor::MiddleCenter, {40.f, 40.f}}, {TextAnchor::LowerRight, {80.f, 0.f}},
    };
    for (const Case& c : cases) {
        RichTextSettings settings;
        settings.baseSize = 20.f;
        settings.box = Rect(0.f, 0.f, 100.f, 100.f);
        settings.alignment = c.alignment;
        const RichTextLayoutResult r = Lay("ab", settings);
        ASSERT_EQ(r.items.size(), 2u);
        EXPECT_NEAR(r.items[0].rect.x, c.firstGlyphMin.x, 1e-4f) << int(c.alignment);
        EXPECT_NEAR(r.items[0].rect.y, c.firstGlyphMin.y, 1e-4f) << int(c.alignment);
    }
}

TEST_F(RichTextLayoutTest, SpritesAndUnderlinesBecomeItems) {
    RichTextSettings settings;
    settings.baseSize = 20.f;
    settings.box = Rect(0.f, 0.f, 200.f, 50.f);
    // The letters end at 20 and the space at 30, where the sprite begins. The space yields no
    // glyph item, so only two are counted, and the two underlined letters share one underline.
    const RichTextLayoutResult r = Lay("<u>ab</u> <sprite=1>", settings);
    int glyphs = 0, sprites = 0, underlines = 0;
    for (const auto& item : r.items) {
        glyphs += item.kind == RichTextItem::Kind::Glyph;
        sprites += item.kind == RichTextItem::Kind::Sprite;
        if (item.kind == RichTextItem::Kind::Underline) {
            ++underlines;
            EXPECT_FLOAT_EQ(item.rect.x, 0.f);
            EXPECT_FLOAT_EQ(item.rect.width, 20.f) << "the underline ends with the underlined text";
        }
        if (item.kind == RichTextItem::Kind::Sprite) {
            EXPECT_EQ(item.spriteIndex, 1);
            EXPECT_FLOAT_EQ(item.rect.x, 30.f);
            EXPECT_FLOAT_EQ(item.rect.width, 40.f);
            EXPECT_FLOAT_EQ(item.rect.height, 20.f);
        }
    }
    EXPECT_EQ(glyphs, 2);
    EXPECT_EQ(sprites, 1);
    EXPECT_EQ(underlines, 1);
}

class TextLabel : public UITest {
protected:
    // The shared monospace measurer keeps the widths independent of any font.
    Text* Label(Vec2 size, const std::string& value) {
        Text* t = Element("Label", Vec2(0.5f), Vec2(0.5f), size)->AddComponent<Text>();
        t->SetMeasurer(MonospaceMeasurer::Shared());
        t->text = value;
        return t;
    }
};

TEST_F(TextLabel, PreferredWidthUsesTheSharedAtlasIconsOfTheDefaultSheet) {
    Text* t = Label({500.f, 100.f}, "1.5K <sprite=0>");
    t->fontSize = 40.f;
    // Five glyphs of 20 and a square icon one line (40) tall.
    EXPECT_FLOAT_EQ(t->PreferredWidth(), 5 * 20.f + 40.f);
    ASSERT_NE(SpriteSheet::Default()->Find(0), nullptr);
    EXPECT_EQ(SpriteSheet::Default()->Find(0)->name, BasicIcons::Atlas().Name(0));
    // The text is a plain field with no setter to announce the change, so the width has to be
    // worked out anew for four glyphs of 20.
    t->text = "1.5K";
    EXPECT_FLOAT_EQ(t->PreferredWidth(), 80.f) << "a text change is measured again";
}

TEST_F(TextLabel, AutoSizePicksTheLargestSizeThatFits) {
    struct Case {
        const char* text;
        bool wrapping;
        float expected;
    };
    // Box 200 x 100; glyphs are half the size wide, lines one size tall.
    const Case cases[] = {
        {"abcd", false, 72.f},      // 4 * 36 = 144 wide at the maximum: fits
        {"abcdefgh", false, 50.f},  // 8 glyphs in 200 units
        {"abcdefghijklmnop", false, 25.f},
        {"aaaa bbbb", true, 50.f},  // two lines of 4 at size 50: 100 tall, 100 wide
        {"abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz", false, 18.f},  // never fits: the minimum
    };
    for (const Case& c : cases) {
        Text* t = Label({200.f, 100.f}, c.text);
        t->autoSize = true;
        t->fontSizeMax = 72.f;
        t->fontSizeMin = 18.f;
        t->wrapping = c.wrapping;
        canvas->UpdateLayout();
        EXPECT_NEAR(t->RenderedFontSize(), c.expected, 0.3f) << c.text;
        // Each label goes before the next is made, so only one is on the canvas at a time.
        scene.DestroyImmediate(&t->gameObject());
    }
}

TEST_F(TextLabel, MissingSpriteIsReportedOncePerChange) {
    support::LogLines log;
    Text* t = Label({300.f, 100.f}, "x <sprite=99>");
    std::vector<UIQuad> quads;
    // The second call draws the same text, so it must not add another error to the log.
    t->Populate(t->rectTransform().GetRect(), quads);
    t->Populate(t->rectTransform().GetRect(), quads);
    EXPECT_EQ(log.Count(LogLevel::Error, "no sprite 99"), 1u);
}

}  // namespace
}  // namespace engine
