/*
 * Exercises world-space labels by laying text out, submitting it to a render queue and inspecting
 * the vertices and draws that come back. The fixture holds the scene that the labels live in and a
 * queue whose view serves as the camera. Each submission goes to a copy of such a queue, so draws
 * from one label don't pile up under the next. The counts rest on six vertices, one quad, per
 * visible glyph or icon in each layer.
 */
#include <gtest/gtest.h>

#include "RenderFxTestSupport.h"
#include "engine/core/Transform.h"
#include "engine/render/BasicIcons.h"
#include "engine/render/WorldText.h"

namespace engine {
namespace {

class WorldTextTest : public ::testing::Test {
protected:
    // The component is created through the fixture's scene, and gtest builds a new fixture for
    // each test, so the pointer must not be kept beyond the test.
    WorldText* Make(const char* text) {
        auto* t = scene.CreateGameObject("Label")->AddComponent<WorldText>();
        t->text = text;
        return t;
    }

    // Vertices of the last layer (the text itself) from one submission.
    static std::vector<DynamicVertex> Submit(WorldText& t, const RenderQueue& view) {
        RenderQueue queue = view;
        t.Submit(queue);
        if (queue.DynamicDraws().empty()) return {};
        return queue.DynamicVertices();
    }

    // `at(0)` throws on an empty list, so a label that unexpectedly draws nothing fails the test
    // instead of giving a meaningless box.
    static void Extent(const std::vector<DynamicVertex>& v, Vec3& lo, Vec3& hi) {
        lo = hi = v.at(0).position;
        for (const DynamicVertex& x : v) {
            lo = glm::min(lo, x.position);
            hi = glm::max(hi, x.position);
        }
    }

    Scene scene;
    RenderQueue front = test::QueueLookingAt(Vec3(0.f, 0.f, -10.f));
};

TEST_F(WorldTextTest, LayoutWidthGrowsWithTheTextAndScalesWithFontSize) {
    WorldText* t = Make("1");
    float previous = 0.f;
    for (const char* text : {"1", "12", "123", "1234 5"}) {
        t->SetText(text);
        EXPECT_GT(t->Size().x, previous) << text;
        previous = t->Size().x;
    }
    const Vec2 one = t->Size();
    t->fontSize = 2.5f;
    // Comparing against the unscaled size works because a new label has font size 1.
    EXPECT_NEAR(t->Size().x, one.x * 2.5f, 1e-3f);
    EXPECT_NEAR(t->Size().y, one.y * 2.5f, 1e-3f);
}

TEST_F(WorldTextTest, OperatorSignsHaveTheirOwnGlyphs) {
    for (const char* text : {"×2", "÷2", "+5", "-3"}) {
        WorldText* t = Make(text);
        const std::vector<DynamicVertex> v = Submit(*t, front);
        // The signs × and ÷ take two bytes each in UTF-8. Decoding byte by byte would give three
        // glyphs, 18 vertices, instead of 12.
        EXPECT_EQ(v.size(), 2u * 6u) << text << ": one quad per glyph";
        // Skips the sign to measure the digit by itself: one byte for + and -, two for × and ÷.
        const Vec2 alone = Make(text + (text[0] == '+' || text[0] == '-' ? 1 : 2))->Size();
        EXPECT_GT(t->Size().x, alone.x * 1.3f) << text << ": the sign takes room of its own";
    }
}

TEST_F(WorldTextTest, AlignmentPutsThePivotAtTheObject) {
    struct Case {
        TextAlign align;
        TextVerticalAlign vertical;
        Vec2 expectedMin01;  // where the object's position lies in the block, 0..1 from the left/bottom
    };
    const Case cases[] = {{TextAlign::Left, TextVerticalAlign::Top, {0.f, 1.f}},
                          {TextAlign::Center, TextVerticalAlign::Middle, {0.5f, 0.5f}},
                          {TextAlign::Right, TextVerticalAlign::Bottom, {1.f, 0.f}}};
    for (const Case& c : cases) {
        WorldText* t = Make("Level 12");
        t->alignment = c.align;
        t->verticalAlignment = c.vertical;
        t->transform().SetPosition(Vec3(1.f, 2.f, 3.f));
        const Bounds b = t->WorldBounds();
        const Vec2 size = t->Size();
        // The distance from the block's left edge to the object, as a share of the width: 0 for
        // left-aligned text, half for centred, the full width for right-aligned.
        EXPECT_NEAR(1.f - b.Min().x, c.expectedMin01.x * size.x, 1e-4f);
        EXPECT_NEAR(2.f - b.Min().y, c.expectedMin01.y * size.y, 1e-4f);
        EXPECT_NEAR(b.Size().z, 0.f, 1e-5f) << "flat in the object's xy plane";
    }
}

TEST_F(WorldTextTest, ShadowAndOutlineDrawUnderTheTextInOneDraw) {
    WorldText* t = Make("+5");
    t->color = Color(1.f, 1.f, 1.f, 0.5f);
    t->outlineWidth = 0.1f;
    t->outlineColor = Color(0.f, 0.f, 0.f, 1.f);
    t->shadowOffset = Vec2(0.05f, -0.05f);
    t->shadowColor = Color(0.f, 0.f, 1.f, 0.8f);
    RenderQueue queue = front;
    t->Submit(queue);
    ASSERT_EQ(queue.DynamicDraws().size(), 1u);
    const auto& v = queue.DynamicVertices();
    const size_t layer = 2 * 6;
    // Two glyphs make 12 vertices per layer, and one shadow, eight outline copies and one text
    // layer make 120.
    ASSERT_EQ(v.size(), layer * (1 + 8 + 1));
    // The shadow's alpha of 0.8 is multiplied by the text's 0.5. Halving a float is exact, so the
    // colours can be compared with EXPECT_EQ.
    EXPECT_EQ(v.front().color, Color(0.f, 0.f, 1.f, 0.4f)) << "shadow first, faded with the text";
    EXPECT_EQ(v[layer].color, Color(0.f, 0.f, 0.f, 0.5f)) << "then the outline";
    EXPECT_EQ(v.back().color, t->color) << "the text on top";
    // Compares the same corner of the first glyph in the shadow (vertex 0) and in the text (vertex
    // 108). The offset is in units of the font size.
    EXPECT_NEAR(v[0].position.x - v[v.size() - layer].position.x, 0.05f * t->fontSize, 1e-5f);
    EXPECT_EQ(queue.DynamicDraws()[0].texture, Font::Bold()->Atlas().get());
}

TEST_F(WorldTextTest, BillboardFacesTheCameraFixedTextTurnsWithItsObject) {
    WorldText* t = Make("88");
    t->transform().SetRotation(math::Euler(0.f, 90.f, 0.f));
    const RenderQueue side = test::QueueLookingAt(Vec3(-10.f, 3.f, -10.f));
    Vec3 lo, hi;
    Extent(Submit(*t, side), lo, hi);
    EXPECT_NEAR(hi.x - lo.x, 0.f, 1e-5f) << "turned 90 degrees: the text runs along z";
    const float width = hi.z - lo.z;  // glyph boxes, a little wider than the advances
    EXPECT_GT(width, t->Size().x);

    t->billboard = true;
    // Starting values beyond any real extent, so the first vertex replaces both.
    float left = 1e9f, right = -1e9f;
    for (const DynamicVertex& x : Submit(*t, side)) {
        const Vec3 d = x.position - t->transform().Position();
        EXPECT_NEAR(glm::dot(d, side.view.forward), 0.f, 1e-4f)
            << "every corner in the plane facing the camera";
        // Measured along the camera's right axis, because this view is oblique and the x or z
        // extent alone would be foreshortened.
        left = std::min(left, glm::dot(d, side.view.right));
        right = std::max(right, glm::dot(d, side.view.right));
    }
    EXPECT_NEAR(right - left, width, 1e-4f) << "the same glyphs, across the screen";
}

TEST_F(WorldTextTest, ObjectScaleSizesTheLabel) {
    WorldText* t = Make("7");
    Vec3 lo, hi;
    Extent(Submit(*t, front), lo, hi);
    const float width = hi.x - lo.x;
    for (const bool billboard : {false, true}) {
        t->billboard = billboard;
        t->transform().SetLocalScale(Vec3(2.f));
        Extent(Submit(*t, front), lo, hi);
        // A billboard ignores its object's rotation but must still follow its scale.
        EXPECT_NEAR(hi.x - lo.x, 2.f * width, 1e-4f) << (billboard ? "billboard" : "fixed");
        t->transform().SetLocalScale(Vec3(1.f));
    }
}

TEST_F(WorldTextTest, WrapsIntoLinesAtMaxWidth) {
    WorldText* t = Make("Increase gate limit");
    const Vec2 oneLine = t->Size();
    t->maxWidth = oneLine.x * 0.6f;
    // With wrapping on, the reported width is the wrap width. The height check below needs more
    // than one line to pass.
    EXPECT_NEAR(t->Size().x, t->maxWidth, 1e-4f);
    EXPECT_GT(t->Size().y, oneLine.y * 1.8f);
}

TEST_F(WorldTextTest, NothingToDrawSubmitsNothing) {
    WorldText* empty = Make("");
    WorldText* clear = Make("5");
    clear->color.a = 0.f;
    WorldText* broken = Make("5");
    broken->fontSize = std::nanf("");
    WorldText* spaces = Make("   ");
    // Four ways to have nothing visible: no text, zero alpha, a NaN font size and blanks alone.
    for (WorldText* t : {empty, clear, broken, spaces}) {
        RenderQueue queue = front;
        t->Submit(queue);
        EXPECT_TRUE(queue.DynamicDraws().empty()) << '"' << t->text << '"';
        // Bounds must stay finite even for the NaN font size.
        EXPECT_TRUE(math::IsFinite(t->WorldBounds().extents));
    }
}

TEST_F(WorldTextTest, SpriteTagsShowIconsInline) {
    EXPECT_NEAR(Make("<sprite=0>")->Size().x, 1.f, 1e-4f) << "an icon takes an em";
    WorldText* money = Make("+15 <sprite=0>");
    RenderQueue queue = front;
    money->Submit(queue);
    ASSERT_EQ(queue.DynamicDraws().size(), 2u) << "glyphs, then icons";
    // The plus sign and two digits make three quads; the space adds none.
    EXPECT_EQ(queue.DynamicDraws()[0].count, 3u * 6u) << "the tag itself is not drawn as text";
    const DynamicDraw& icons = queue.DynamicDraws()[1];
    const IconRegion first = BasicIcons::Atlas().Region(0);
    EXPECT_EQ(icons.texture, first.texture.get());
    ASSERT_EQ(icons.count, 6u);
    EXPECT_EQ(queue.DynamicVertices()[icons.first].uv, first.uvMin);
    const Vec3 iconCorner = queue.DynamicVertices()[icons.first].position;
    EXPECT_GT(iconCorner.x, money->WorldBounds().center.x) << "after the number";

    support::LogLines capture;
    // A tag without a number, one without a closing bracket and one without an index are not
    // sprite tags, so they stay as text and log no error.
    for (const char* literal : {"<sprite=x>", "<sprite=3", "<sprite>"}) {
        WorldText* t = Make(literal);
        RenderQueue q = front;
        t->Submit(q);
        ASSERT_EQ(q.DynamicDraws().size(), 1u) << literal << " is shown as it stands";
        // The shortest of these literals has eight characters, so more than six quads shows that
        // the tag was not swallowed.
        EXPECT_GT(q.DynamicDraws()[0].count, 6u * 6u);
    }
    EXPECT_EQ(capture.Count(LogLevel::Error), 0u) << capture.Text(LogLevel::Error);
    // This tag is well formed but names an icon that doesn't exist, so it is reported and dropped
    // rather than shown as text.
    WorldText* missing = Make("5<sprite=99>");
    RenderQueue q = front;
    missing->Submit(q);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "no icon 99"));
    EXPECT_EQ(q.DynamicVertices().size(), 6u) << "the digit alone";
}

TEST_F(WorldTextTest, BadUtf8StillShowsSomething) {
    // The literal is split because a hex escape takes in all hex digits that follow: written
    // together, the 5 would become part of the escape.
    WorldText* t = Make(
        "\xff"
        "5");
    EXPECT_EQ(Submit(*t, front).size(), 2u * 6u) << "the bad byte shows as a replacement glyph";
}

}  // namespace
}  // namespace engine
