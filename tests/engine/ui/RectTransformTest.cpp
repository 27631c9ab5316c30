/*
 * Checks the path from anchors, pivot, size and canvas scale to final pixels, and then what a
 * repeated layout pass must notice. The early tests compare single passes with arithmetic done by
 * hand on a 1080 x 1920 reference. The later ones run pass after pass on the same tree, changing
 * one thing in between, because the pass reuses what it learned before. A change usually needs
 * canvas->UpdateLayout or Route before its effect is read, while the setters of an element may
 * also be read at once.
 */
#include <cmath>

#include "UITestScene.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderQueue.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

using testsupport::UITest;

// The screen is in pixels; match weighs the width ratio at 0 against the height ratio at 1.
struct ScalerCase {
    Vec2 screen;
    float match;
    float expected;
};

TEST(CanvasScaler, MatchesWidthHeightOrBetweenOnALogScale) {
    // For 2160 x 1920 the width ratio is 2 and the height ratio 1. Blending their logarithms
    // halfway gives the square root of 2, where a plain average would give 1.5. With match 7 the
    // height ratio 960 / 1920 = 0.5 wins outright; without the clamp the weight would push the
    // factor far below that.
    const ScalerCase cases[] = {
        {{1080.f, 1920.f}, 0.f, 1.f}, {{540.f, 960.f}, 0.f, 0.5f},  {{540.f, 960.f}, 1.f, 0.5f},
        {{2160.f, 1920.f}, 0.f, 2.f}, {{2160.f, 1920.f}, 1.f, 1.f}, {{2160.f, 1920.f}, 0.5f, std::sqrt(2.f)},
        {{1080.f, 960.f}, 7.f, 0.5f},  // match clamped to 1
        {{0.f, 0.f}, 0.f, 1.f},        // no screen yet
        {{1080.f, 1920.f}, NAN, 1.f},
    };
    for (const ScalerCase& c : cases) {
        CanvasScaler scaler;
        scaler.matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler.ScaleFactor(c.screen), c.expected, 1e-5f)
            << "screen " << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
    // A zero reference would mean dividing by zero, so the factor falls back to exactly 1.
    CanvasScaler broken;
    broken.referenceResolution = Vec2(0.f);
    EXPECT_EQ(broken.ScaleFactor({1080.f, 1920.f}), 1.f);
}

// Size is added to the span between the anchors, so a negative width on a stretched element is a
// margin. Position is the offset of the pivot from the anchors in canvas units, while the expected
// rectangle is in screen pixels.
struct LayoutCase {
    const char* name;
    Vec2 screen;
    float match;
    Vec2 anchorMin, anchorMax, pivot, size, position;
    Rect expectedPixels;
};

// UITest already brings the googletest base class, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second base of that kind.
class AnchoredLayout : public UITest, public ::testing::WithParamInterface<LayoutCase> {};

// Screen rectangle of an overlay element: its world corners are pixels.
Rect ScreenRect(const RectTransform& rt) {
    // Corners 0 and 2 lie diagonally opposite, as minimum and maximum, which is enough for
    // elements that are not rotated.
    const auto corners = rt.GetWorldCorners();
    return Rect::MinMax(Vec2(corners[0]), Vec2(corners[2]));
}

TEST_P(AnchoredLayout, LandsOnTheExpectedPixels) {
    const LayoutCase& c = GetParam();
    SetScreen(int(c.screen.x), int(c.screen.y));
    canvas->scaler.matchWidthOrHeight = c.match;
    GameObject* go = Element("E", c.anchorMin, c.anchorMax, c.size, c.position, nullptr, c.pivot);
    canvas->UpdateLayout();
    const Rect r = ScreenRect(*go->GetComponent<RectTransform>());
    EXPECT_NEAR(r.x, c.expectedPixels.x, 1e-2f);
    EXPECT_NEAR(r.y, c.expectedPixels.y, 1e-2f);
    EXPECT_NEAR(r.width, c.expectedPixels.width, 1e-2f);
    EXPECT_NEAR(r.height, c.expectedPixels.height, 1e-2f);
}

// CornerHalfSize has a scale of 0.5: the right edge is 540 - 10 = 530 and the width 100, so x is
// 430; the top is 960 - 15 = 945 and the height 50, so y is 895. BarWideMatchWidth scales by 1440
// / 1080 = 4 / 3, which turns the 50-unit margins into 66.67 pixels. CentreLowPivot puts a quarter
// of its 200 pixels left of the centre, so x is 270 - 50 = 220.
INSTANTIATE_TEST_SUITE_P(TwoScreens, AnchoredLayout,
                         ::testing::Values(
                             // A button in the top-right corner, 20 and 30 units in from the edges.
                             LayoutCase{"CornerReference",
                                        {1080.f, 1920.f},
                                        0.f,
                                        {1.f, 1.f},
                                        {1.f, 1.f},
                                        {1.f, 1.f},
                                        {200.f, 100.f},
                                        {-20.f, -30.f},
                                        {860.f, 1790.f, 200.f, 100.f}},
                             LayoutCase{"CornerHalfSize",
                                        {540.f, 960.f},
                                        0.f,
                                        {1.f, 1.f},
                                        {1.f, 1.f},
                                        {1.f, 1.f},
                                        {200.f, 100.f},
                                        {-20.f, -30.f},
                                        {430.f, 895.f, 100.f, 50.f}},
                             // A bar along the bottom with 50-unit margins, 150 tall, lifted by 50.
                             LayoutCase{"BarReference",
                                        {1080.f, 1920.f},
                                        0.f,
                                        {0.f, 0.f},
                                        {1.f, 0.f},
                                        {0.5f, 0.f},
                                        {-100.f, 150.f},
                                        {0.f, 50.f},
                                        {50.f, 50.f, 980.f, 150.f}},
                             LayoutCase{"BarWideMatchHeight",
                                        {1440.f, 1920.f},
                                        1.f,
                                        {0.f, 0.f},
                                        {1.f, 0.f},
                                        {0.5f, 0.f},
                                        {-100.f, 150.f},
                                        {0.f, 50.f},
                                        {50.f, 50.f, 1340.f, 150.f}},
                             LayoutCase{"BarWideMatchWidth",
                                        {1440.f, 1920.f},
                                        0.f,
                                        {0.f, 0.f},
                                        {1.f, 0.f},
                                        {0.5f, 0.f},
                                        {-100.f, 150.f},
                                        {0.f, 50.f},
                                        {200.f / 3.f, 200.f / 3.f, 980.f * 4.f / 3.f, 200.f}},
                             // Centred, off-centre pivot.
                             LayoutCase{"CentreLowPivot",
                                        {540.f, 960.f},
                                        0.f,
                                        {0.5f, 0.5f},
                                        {0.5f, 0.5f},
                                        {0.25f, 0.f},
                                        {400.f, 200.f},
                                        {0.f, 0.f},
                                        {220.f, 480.f, 200.f, 100.f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UITest, NestedStretchFollowsParentAndTransformTracksPivot) {
    // The panel is 80 smaller than the canvas each way, so it measures 1000 x 1840. The child
    // spans half of its width, 500, and its rectangle starts at x 0 because the pivot sits on the
    // left edge.
    GameObject* panel = Element("Panel", {0.f, 0.f}, {1.f, 1.f}, {-80.f, -80.f});
    GameObject* child =
        Element("Child", {0.f, 0.5f}, {0.5f, 0.5f}, {0.f, 60.f}, {10.f, 0.f}, panel, {0.f, 0.5f});
    canvas->UpdateLayout();
    auto& rt = *child->GetComponent<RectTransform>();
    EXPECT_EQ(rt.GetRect(), Rect(0.f, -30.f, 500.f, 60.f));
    // Pivot at the left middle of the panel (which starts 40 units in), plus 10.
    EXPECT_NEAR(child->transform().Position().x, 50.f, 1e-3f);
    EXPECT_NEAR(child->transform().Position().y, 960.f, 1e-3f);

    // Half the screen halves the scale, so the position drops from 50 to 25 pixels while the
    // rectangle stays in canvas units.
    SetScreen(540, 960);
    canvas->UpdateLayout();
    EXPECT_NEAR(child->transform().Position().x, 25.f, 1e-3f);
    EXPECT_EQ(rt.GetRect(), Rect(0.f, -30.f, 500.f, 60.f)) << "canvas units do not change with the screen";
}

TEST_F(UITest, SettersApplyAtOnceAndSizeWithCurrentAnchorsKeepsTheSpan) {
    GameObject* panel = Element("Panel", {0.f, 0.f}, {1.f, 1.f}, {0.f, 0.f});
    canvas->UpdateLayout();
    // The element is created after the only layout pass, so the values read below come from the
    // setters alone.
    auto& rt = RectTransform::Of(*Element("E", {0.25f, 0.5f}, {0.75f, 0.5f}, {0.f, 10.f}, {}, panel));
    rt.SetAnchoredPosition({0.f, 100.f});
    EXPECT_NEAR(rt.transform().Position().y, 1060.f, 1e-3f);
    // Axis 0 is the width. The anchors span half of 1080, which is 540, so a width of 300 needs a
    // size delta of -240.
    rt.SetSizeWithCurrentAnchors(0, 300.f);
    EXPECT_FLOAT_EQ(rt.Size().x, 300.f);
    EXPECT_FLOAT_EQ(rt.sizeDelta().x, 300.f - 540.f);
    rt.Stretch();
    EXPECT_EQ(rt.Size(), Vec2(1080.f, 1920.f));
    EXPECT_NEAR(rt.transform().Position().x, 540.f, 1e-3f);
}

TEST_F(UITest, WorldSpaceRootKeepsItsTransform) {
    GameObject* holder = scene.CreateGameObject("Obstacle");
    holder->transform().SetPosition({3.f, 2.f, 10.f});
    GameObject* bar = scene.CreateGameObject("HealthBar", &holder->transform());
    bar->transform().SetLocalPosition({0.f, 1.5f, 0.f});
    bar->transform().SetLocalScale(Vec3(0.01f));
    // This canvas sits on the bar itself and is apart from the fixture's own canvas. The layout
    // must leave its root where the scene put it: 2 + 1.5 gives a height of 3.5.
    auto* worldCanvas = bar->AddComponent<Canvas>();
    worldCanvas->renderMode = Canvas::RenderMode::WorldSpace;
    RectTransform::Of(*bar).SetSizeDelta({200.f, 40.f});
    worldCanvas->UpdateLayout();
    EXPECT_EQ(bar->transform().Position(), Vec3(3.f, 3.5f, 10.f));
    // The rectangle is in local units, so the scale of 0.01 does not show in it.
    EXPECT_EQ(RectTransform::Of(*bar).GetRect(), Rect(-100.f, -20.f, 200.f, 40.f));
    EXPECT_FLOAT_EQ(worldCanvas->ScaleFactor(), 1.f);
}

// The layout pass keeps each element's components and children between frames; these changes
// must show at the next pass.
TEST_F(UITest, LayoutNoticesComponentsAndChildrenThatComeAndGo) {
    GameObject* panel = Element("Panel", Vec2(0.f), Vec2(1.f), Vec2(0.f));
    canvas->UpdateLayout();
    // A panel without a graphic is laid out but is not listed among the elements.
    EXPECT_TRUE(canvas->Elements().empty());

    Image* image = panel->AddComponent<Image>();
    canvas->UpdateLayout();
    ASSERT_EQ(canvas->Elements().size(), 1u);
    EXPECT_EQ(canvas->Elements()[0].graphic, image);

    // The image is swapped for a text with no pass in between, so the panel has as many components
    // as before; comparing counts alone would miss it.
    scene.DestroyImmediate(image);
    auto* text = panel->AddComponent<Text>();
    canvas->UpdateLayout();
    ASSERT_EQ(canvas->Elements().size(), 1u);
    EXPECT_EQ(canvas->Elements()[0].graphic, text);

    // A child that gets its rectangle after the parent was laid out.
    GameObject* child = scene.CreateGameObject("Child", &panel->transform());
    canvas->UpdateLayout();
    auto& childRect = RectTransform::Of(*child);
    childRect.SetAnchors(Vec2(0.f), Vec2(0.f));
    childRect.SetAnchoredPosition({10.f, 20.f});
    canvas->UpdateLayout();
    EXPECT_EQ(Vec2(child->transform().Position()), Vec2(10.f, 20.f));

    // And loses it again; a new one takes its place.
    scene.DestroyImmediate(&childRect);
    canvas->UpdateLayout();
    auto& replacement = RectTransform::Of(*child);
    replacement.SetAnchors(Vec2(1.f), Vec2(1.f));
    replacement.SetAnchoredPosition(Vec2(0.f));
    canvas->UpdateLayout();
    EXPECT_EQ(Vec2(child->transform().Position()), Vec2(1080.f, 1920.f));

    // Moved under another parent.
    GameObject* other = Element("Other", Vec2(0.f), Vec2(0.f), {100.f, 100.f}, {}, nullptr, Vec2(0.f));
    // The child keeps its anchors at (1, 1), so it now follows the upper right corner of a 100 x
    // 100 parent that starts at the origin.
    child->transform().SetParent(&other->transform(), false);
    canvas->UpdateLayout();
    EXPECT_EQ(Vec2(child->transform().Position()), Vec2(100.f, 100.f));
}

// A pass skips what did not change since the last one; whatever did must still show.
TEST_F(UITest, StillTreeStillShowsFieldWritesAndPutsSetTransformsBack) {
    GameObject* panel = Element("Panel", Vec2(0.f), Vec2(1.f), Vec2(0.f));
    auto* group = panel->AddComponent<CanvasGroup>();
    group->alpha = 0.f;
    group->blocksRaycasts = false;
    GameObject* row = Element("Row", Vec2(0.f), Vec2(0.f), {200.f, 100.f}, {100.f, 100.f}, panel, Vec2(0.f));
    GameObject* leaf = Element("Leaf", Vec2(0.f), Vec2(0.f), {10.f, 10.f}, {5.f, 5.f}, row, Vec2(0.f));
    auto& leafRect = *leaf->GetComponent<RectTransform>();
    // The second pass finds nothing changed, so what follows is tested against a tree that has
    // already settled. The leaf lies at 100 + 5 on both axes.
    canvas->UpdateLayout();
    canvas->UpdateLayout();
    EXPECT_EQ(Vec2(leaf->transform().Position()), Vec2(105.f, 105.f));

    leafRect.SetAnchoredPosition({20.f, 30.f});  // a set under still, faded parents
    canvas->UpdateLayout();
    EXPECT_EQ(Vec2(leaf->transform().Position()), Vec2(120.f, 130.f));

    // Nothing on the rectangle changes here, only the transform. The pass must still notice and
    // restore x and y to 20 and 30, while z keeps the 7.
    leaf->transform().SetLocalPosition({1.f, 2.f, 7.f});  // the layout owns x and y
    canvas->UpdateLayout();
    EXPECT_EQ(leaf->transform().LocalPosition(), Vec3(20.f, 30.f, 7.f));

    // The row starts at 100; half of its new size is (200, 100) and the leaf's offset is (20, 30),
    // which makes (320, 230).
    RectTransform::Of(*row).SetSizeDelta({400.f, 200.f});  // a parent's new size moves a stretched child
    leafRect.SetAnchors(Vec2(0.5f), Vec2(0.5f));
    canvas->UpdateLayout();
    EXPECT_EQ(Vec2(leaf->transform().Position()), Vec2(320.f, 230.f));

    // The offset is written while the panel is inactive and a pass has already run without it.
    // Once shown again, the leaf must sit at the middle of the row, 100 + 200 and 100 + 100.
    panel->SetActive(false);
    canvas->UpdateLayout();
    leafRect.SetAnchoredPosition(Vec2(0.f));
    panel->SetActive(true);
    canvas->UpdateLayout();
    EXPECT_EQ(Vec2(leaf->transform().Position()), Vec2(300.f, 200.f));
}

// Elements keep their matrices between passes; a transform set above one (here a scale) must reach
// it, also when it was set while the element was hidden.
TEST_F(UITest, ElementsFollowTransformsSetAboveThemWhileShownOrHidden) {
    // The panel has no graphic of its own, so a miss on the image returns null. At scale 1 the
    // image covers 50 to 150 to the right of the centre, at scale 2 it covers 100 to 300.
    GameObject* panel = Element("Panel", Vec2(0.5f), Vec2(0.5f), {400.f, 400.f});
    auto* group = panel->AddComponent<CanvasGroup>();
    Image* image = Box("Image", {100.f, 100.f}, {100.f, 0.f}, panel);
    const Vec2 centre(540.f, 960.f);
    Route({});
    EXPECT_EQ(Events().RaycastUI(centre + Vec2(100.f, 0.f)), image);

    panel->transform().SetLocalScale(Vec3(2.f));
    Route({});
    EXPECT_EQ(Events().RaycastUI(centre + Vec2(200.f, 0.f)), image);
    // The point at 60 was inside the image before scaling, so a hit here would mean an old matrix
    // is still in use.
    EXPECT_EQ(Events().RaycastUI(centre + Vec2(60.f, 0.f)), nullptr);

    // The scale goes back to 1 while the group is invisible and lets the pointer through, with a
    // pass run in that state; showing it again must not bring back the matrix for scale 2.
    group->alpha = 0.f;
    group->blocksRaycasts = false;
    Route({});
    panel->transform().SetLocalScale(Vec3(1.f));
    Route({});
    group->alpha = 1.f;
    group->blocksRaycasts = true;
    Route({});
    EXPECT_EQ(Events().RaycastUI(centre + Vec2(100.f, 0.f)), image);
    ASSERT_EQ(canvas->Elements().size(), 1u);
    // At scale 2 the image's left edge would lie just on the point tested above, so the matrix
    // entry is what settles that the scale is 1.
    EXPECT_NEAR(canvas->Elements()[0].rootFromLocal[0][0], 1.f, 1e-6f);

    // Moved while drawn but not catching the pointer: it catches it where it now is.
    image->SetRaycastTarget(false);
    Route({});
    panel->transform().SetLocalScale(Vec3(2.f));
    Route({});
    image->SetRaycastTarget(true);
    Route({});
    EXPECT_EQ(Events().RaycastUI(centre + Vec2(200.f, 0.f)), image);
    EXPECT_EQ(Events().RaycastUI(centre + Vec2(60.f, 0.f)), nullptr);
}

// A mask cuts what it holds in the holder's own space, whether or not the holder takes the pointer.
TEST_F(UITest, MaskCutsElementsThatLetThePointerThrough) {
    // The window covers x 690 to 790 and y 910 to 1010. The box inside is 300 x 50 around (740,
    // 960), so it is cut to the window's width but keeps its own y range of 935 to 985.
    GameObject* window = Element("Window", Vec2(0.5f), Vec2(0.5f), {100.f, 100.f}, {200.f, 0.f});
    window->AddComponent<RectMask>();
    Image* wide = Box("Wide", {300.f, 50.f}, Vec2(0.f), window);
    // Both settings must give the same cut. The queue is new in each round, so exactly one overlay
    // entry is expected each time.
    for (const bool raycastTarget : {true, false}) {
        wide->SetRaycastTarget(raycastTarget);
        RenderQueue queue;
        canvas->Submit(queue);
        ASSERT_EQ(queue.Overlay().size(), 1u) << "raycast target " << raycastTarget;
        EXPECT_EQ(queue.Overlay()[0].corners[0], Vec2(690.f, 935.f)) << "raycast target " << raycastTarget;
        EXPECT_EQ(queue.Overlay()[0].corners[2], Vec2(790.f, 985.f)) << "raycast target " << raycastTarget;
    }
}

}  // namespace
}  // namespace engine
