// A layout pass lays out only what was set since the last one. Each kind of write must still reach
// the elements: after it, the pass must give what a pass over the whole tree gives.
#include <functional>
#include <string>
#include <vector>

#include "UITestScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

using testsupport::UITest;

// What a pass made of one element.
struct ShownElement {
    // Plain pointers, compared by identity and also used for the name in a failure message, so the
    // objects must still exist when two lists are compared.
    const Graphic* graphic;
    const Shadow* shadow;
    Rect rect;
    Mat4 rootFromLocal;
    float alpha;
    bool raycast;
};

// Copies the values out, because the next pass changes the canvas's own list. This lets a test
// hold the lists from before and after a write side by side.
std::vector<ShownElement> ShownElements(const Canvas& canvas) {
    std::vector<ShownElement> out;
    for (const Canvas::Element& e : canvas.Elements())
        out.push_back({e.graphic.Get(), e.shadow.Get(), e.rect, e.rootFromLocal, e.alpha, e.raycast});
    return out;
}

// Returns an empty string when the lists agree, otherwise text that shows up in the test's
// failure. Lists of different length are not compared further, since their indices would no longer
// stand for the same elements.
std::string ElementDifferences(const std::vector<ShownElement>& a, const std::vector<ShownElement>& b) {
    if (a.size() != b.size())
        return std::to_string(a.size()) + " elements against " + std::to_string(b.size());
    std::string out;
    for (size_t i = 0; i < a.size(); ++i) {
        const ShownElement &x = a[i], &y = b[i];
        // The largest distance between matching matrix columns. Matrices may differ by 1e-4, as
        // two passes can round differently; the other values must match exactly.
        float matrix = 0.f;
        for (int c = 0; c < 4; ++c)
            matrix = std::max(matrix, glm::length(x.rootFromLocal[c] - y.rootFromLocal[c]));
        if (x.graphic != y.graphic || x.shadow != y.shadow || x.rect != y.rect || matrix > 1e-4f ||
            x.alpha != y.alpha || x.raycast != y.raycast)
            out += " element " + std::to_string(i) +
                   (x.graphic ? " (" + std::string(x.graphic->gameObject().Name()) + ")" : "");
    }
    return out;
}

// Two panels: a faded, grouped one with a row laid out by a layout group, and a plain one after it,
// whose elements move up or down the list when the first one's change in number.
class CanvasLayout : public UITest {
public:
    void SetUp() override {
        UITest::SetUp();
        panel = Element("Panel", Vec2(0.5f), Vec2(0.5f), {600.f, 400.f}, {-200.f, 0.f});
        panel->AddComponent<Image>();
        group = panel->AddComponent<CanvasGroup>();
        group->alpha = 0.5f;
        GameObject* rowObject = Element("Row", Vec2(0.f), Vec2(1.f), Vec2(0.f), {}, panel);
        row = rowObject->AddComponent<HorizontalLayoutGroup>();
        // The row takes its children's widths from their preferred sizes and hands out no spare
        // width, so a wider icon or label moves whatever follows it. The layout element asks for
        // 50, not the 40 the icon was created with.
        row->childControlWidth = true;
        row->childForceExpandWidth = false;
        row->spacing = 10.f;
        icon = Box("Icon", {40.f, 40.f}, {}, rowObject);
        iconSize = icon->gameObject().AddComponent<LayoutElement>();
        iconSize->preferredWidth = 50.f;
        GameObject* labelObject = Element("Label", Vec2(0.5f), Vec2(0.5f), {100.f, 40.f}, {}, rowObject);
        label = labelObject->AddComponent<Text>();
        // A fixed-width measurer makes the label's preferred width depend on the number of
        // characters, so a longer text is sure to need a wider slot.
        label->SetMeasurer(testsupport::MonospaceMeasurer::Shared());
        label->fontSize = 20.f;
        label->SetText("abc");
        buy = Box("Buy", {120.f, 40.f}, {}, rowObject);
        button = buy->gameObject().AddComponent<Button>();
        shadow = buy->gameObject().AddComponent<Shadow>();
        other =
            Element("Other", Vec2(1.f), Vec2(1.f), {200.f, 200.f}, {-150.f, -150.f})->AddComponent<Image>();
        badge = Box("Badge", {20.f, 20.f}, {50.f, 50.f}, &other->gameObject());
        // Runs one pass now, so that what a test counts or compares afterwards comes from its own
        // writes and not from building the tree.
        Events().ProcessInput();
    }

    // The whole tree laid out afresh, as a canvas switched back on does it.
    std::vector<ShownElement> FullPass() {
        // Leaves the canvas enabled and its elements rebuilt, so read LaidOutCount for an earlier
        // pass before calling this.
        canvas->SetEnabled(false);
        canvas->SetEnabled(true);
        Events().ProcessInput();
        return ShownElements(*canvas);
    }

    // Public, as are the other members, because the writes listed below change them from outside
    // the class.
    GameObject* panel = nullptr;
    CanvasGroup* group = nullptr;
    HorizontalLayoutGroup* row = nullptr;
    Image* icon = nullptr;
    LayoutElement* iconSize = nullptr;
    Text* label = nullptr;
    Image* buy = nullptr;
    Button* button = nullptr;
    Shadow* shadow = nullptr;
    Image* other = nullptr;
    Image* badge = nullptr;
};

TEST_F(CanvasLayout, StillFrameLaysOutNothing) {
    Events().ProcessInput();
    EXPECT_EQ(canvas->LaidOutCount(), 0u);
    RenderQueue queue;
    // Submit runs a layout pass of its own before drawing, and that one must find nothing to do
    // either.
    canvas->Submit(queue);
    EXPECT_EQ(canvas->LaidOutCount(), 0u) << "the pass before drawing";
    // Setters given the values an element already has change nothing.
    auto& rt = RectTransform::Of(icon->gameObject());
    // Writes back values that are already in place: the current position, a raycast target that is
    // already on, and the alpha of 0.5 from SetUp.
    rt.SetAnchoredPosition(rt.anchoredPosition());
    icon->SetRaycastTarget(true);
    group->alpha = 0.5f;
    Events().ProcessInput();
    EXPECT_EQ(canvas->LaidOutCount(), 0u) << "writes of the same values";
}

// One kind of write: its name, and the write.
struct LayoutWrite {
    // Becomes part of the test's name, so it has to be unique in the list and made of letters,
    // digits or underscores, as GoogleTest requires.
    const char* name;
    std::function<void(CanvasLayout&)> apply;
};

// Each write runs as a test of its own on a newly built tree, so one write can't hide what another
// failed to do.
class CanvasLayoutWrite : public CanvasLayout, public ::testing::WithParamInterface<LayoutWrite> {};

// Takes the elements before the write and after one ordinary pass, then compares the latter with a
// pass over everything. The count is read before FullPass, which would replace it. The middle
// check guards the test itself: a write that changes nothing visible would make the last
// comparison pass without proving anything.
TEST_P(CanvasLayoutWrite, ReachesTheElements) {
    const std::vector<ShownElement> before = ShownElements(*canvas);
    GetParam().apply(*this);
    Events().ProcessInput();
    const std::vector<ShownElement> after = ShownElements(*canvas);
    EXPECT_GT(canvas->LaidOutCount(), 0u);
    EXPECT_NE(ElementDifferences(before, after), "") << "the write shows nowhere: the case tests nothing";
    EXPECT_EQ(ElementDifferences(after, FullPass()), "");
}

RectTransform& RectOfComponent(Component* c) {
    return RectTransform::Of(c->gameObject());
}

// To cover a new kind of write, add an entry that changes at least one shown element. Several of
// these shift the list as well: six elements are shown at first, and an image added to the row
// makes them seven, so Other and Badge move down one place. Switching the icon off moves them up
// one instead.
INSTANTIATE_TEST_SUITE_P(
    Kinds, CanvasLayoutWrite,
    ::testing::Values(
        LayoutWrite{"AnchoredPosition",
                    [](CanvasLayout& t) {
                        RectOfComponent(t.badge).SetAnchoredPosition({5.f, 5.f});
                    }},
        LayoutWrite{"ParentSize",
                    [](CanvasLayout& t) {
                        RectTransform::Of(*t.panel).SetSizeDelta({800.f, 300.f});
                    }},
        LayoutWrite{"Anchors",
                    [](CanvasLayout& t) { RectOfComponent(t.other).SetAnchors(Vec2(0.f), Vec2(0.2f)); }},
        LayoutWrite{"Pivot", [](CanvasLayout& t) { RectOfComponent(t.badge).SetPivot(Vec2(0.f)); }},
        LayoutWrite{"Stretch", [](CanvasLayout& t) { RectOfComponent(t.badge).Stretch(); }},
        LayoutWrite{"SizeWithCurrentAnchors",
                    [](CanvasLayout& t) { RectOfComponent(t.other).SetSizeWithCurrentAnchors(1, 50.f); }},
        LayoutWrite{"TransformScale", [](CanvasLayout& t) { t.other->transform().SetLocalScale(Vec3(2.f)); }},
        LayoutWrite{"GroupFadedOut", [](CanvasLayout& t) { t.group->alpha = 0.f; }},
        LayoutWrite{"GroupAlpha", [](CanvasLayout& t) { t.group->alpha = 0.8f; }},
        LayoutWrite{"GroupLetsThePointerThrough", [](CanvasLayout& t) { t.group->blocksRaycasts = false; }},
        LayoutWrite{"GroupSwitchedOff", [](CanvasLayout& t) { t.group->SetEnabled(false); }},
        LayoutWrite{"RaycastTarget", [](CanvasLayout& t) { t.badge->SetRaycastTarget(false); }},
        LayoutWrite{"GraphicSwitchedOff", [](CanvasLayout& t) { t.icon->SetEnabled(false); }},
        LayoutWrite{"ShadowSwitchedOff", [](CanvasLayout& t) { t.shadow->SetEnabled(false); }},
        LayoutWrite{"ObjectSwitchedOff", [](CanvasLayout& t) { t.icon->gameObject().SetActive(false); }},
        LayoutWrite{"GraphicAdded", [](CanvasLayout& t) { t.row->gameObject().AddComponent<Image>(); }},
        LayoutWrite{"TextThatSizesItsSlot", [](CanvasLayout& t) { t.label->SetText("a longer label"); }},
        LayoutWrite{"LayoutElement", [](CanvasLayout& t) { t.iconSize->preferredWidth = 90.f; }},
        LayoutWrite{"LayoutGroupSetting", [](CanvasLayout& t) { t.row->spacing = 30.f; }},
        LayoutWrite{"ScreenSize", [](CanvasLayout&) { Input::SetScreen(800, 1200, 160.f); }}),
    [](const ::testing::TestParamInfo<LayoutWrite>& info) { return std::string(info.param.name); });

// Controls follow their own switch and the groups above them with nothing else set.
TEST_F(CanvasLayout, ControlsFollowSwitchesWrittenDirectly) {
    // No setter and no other write accompanies the switches below, so ProcessInput has to notice
    // them by itself.
    group->alpha = 1.f;
    Events().ProcessInput();
    ASSERT_EQ(button->CurrentSelectionState(), SelectionState::Normal);
    button->interactable = false;
    Events().ProcessInput();
    EXPECT_EQ(button->CurrentSelectionState(), SelectionState::Disabled);
    // The button's own switch goes back on in the same step as the group goes off, so the disabled
    // state that follows can only come from the group.
    button->interactable = true;
    group->interactable = false;
    Events().ProcessInput();
    EXPECT_EQ(button->CurrentSelectionState(), SelectionState::Disabled) << "a group above";
    group->interactable = true;
    Events().ProcessInput();
    EXPECT_EQ(button->CurrentSelectionState(), SelectionState::Normal);
}

}  // namespace
}  // namespace engine
