/*
 * Lays out a 400 x 200 group holding three 50 x 40 children and compares the resulting rectangles
 * with positions worked out by hand. A test first calls Container, which builds the objects and
 * stores the group in the fixture, then writes the layout fields and runs canvas->UpdateLayout.
 * ChildRects reads the outcome back, so it tells something only after that pass.
 */
#include <vector>

#include "UITestScene.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {
namespace {

using testsupport::UITest;

// Child rectangles in the group's local space.
std::vector<Rect> ChildRects(GameObject& group) {
    // GetRect is relative to the child's own pivot, so adding the local position moves it into the
    // parent's space; scale and rotation are not applied. An ignored child is listed too, so an
    // index here is not an index into LayoutChildren.
    std::vector<Rect> out;
    for (Transform* child : group.transform().Children()) {
        const auto& rt = *child->gameObject().GetComponent<RectTransform>();
        const Vec3 p = child->LocalPosition();
        Rect r = rt.GetRect();
        r.x += p.x;
        r.y += p.y;
        out.push_back(r);
    }
    return out;
}

class LayoutGroups : public UITest {
protected:
    // A 400 x 200 row container centred on the canvas, with three 50 x 40 children.
    template <class Group>
    Group* Container() {
        // With the origin in the middle, the group's local space runs from -200 to 200 in x and
        // from -100 to 100 in y, which the expected values rely on.
        group = Element("Group", Vec2(0.5f), Vec2(0.5f), {400.f, 200.f});
        for (int i = 0; i < 3; ++i)
            Element("C" + std::to_string(i), Vec2(0.5f), Vec2(0.5f), {50.f, 40.f}, {}, group);
        return group->AddComponent<Group>();
    }
    GameObject* group = nullptr;
};

TEST_F(LayoutGroups, RowKeepsSizesAndSharesSpareRoomBetweenSlots) {
    auto* row = Container<HorizontalLayoutGroup>();
    row->padding = {10.f, 10.f, 20.f, 20.f};
    row->spacing = 5.f;
    row->childAlignment = TextAnchor::MiddleCenter;
    canvas->UpdateLayout();
    // Inner width 380, spacing 10: slots of 370 / 3, each child centred in its slot and vertically.
    const float slot = 370.f / 3.f;
    // The first child starts at -190 + (123.33 - 50) / 2 = -153.33. Top and bottom padding are
    // equal, so a 40 tall child still centres on 0 and starts at -20.
    const auto rects = ChildRects(*group);
    ASSERT_EQ(rects.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(rects[size_t(i)].x, -190.f + i * (slot + 5.f) + (slot - 50.f) * 0.5f, 1e-3f) << i;
        EXPECT_NEAR(rects[size_t(i)].y, -20.f, 1e-3f) << i;
        EXPECT_FLOAT_EQ(rects[size_t(i)].width, 50.f);
    }
}

TEST_F(LayoutGroups, ColumnWithoutExpansionStacksFromTheTopAndAligns) {
    auto* column = Container<VerticalLayoutGroup>();
    column->childForceExpandHeight = false;
    column->childForceExpandWidth = false;
    column->spacing = 10.f;
    column->childAlignment = TextAnchor::UpperRight;
    canvas->UpdateLayout();
    const auto rects = ChildRects(*group);
    // One step is a height of 40 plus the spacing of 10, so the top edges lie at 100, 50 and 0.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(rects[size_t(i)].YMax(), 100.f - i * 50.f, 1e-3f) << i;
        EXPECT_NEAR(rects[size_t(i)].XMax(), 200.f, 1e-3f) << i;
    }
}

TEST_F(LayoutGroups, ControlledSizesFollowPreferredFlexibleAndFillAcross) {
    auto* row = Container<HorizontalLayoutGroup>();
    row->childControlWidth = true;
    row->childControlHeight = true;
    row->childForceExpandWidth = false;
    auto children = row->LayoutChildren();
    children[0]->gameObject().AddComponent<LayoutElement>()->preferredWidth = 100.f;
    auto* flexible = children[1]->gameObject().AddComponent<LayoutElement>();
    flexible->preferredWidth = 50.f;
    flexible->flexibleWidth = 1.f;
    children[2]->gameObject().AddComponent<LayoutElement>()->preferredWidth = 50.f;
    canvas->UpdateLayout();
    // The preferred widths add up to 200 of the 400 available, so the flexible child grows to 50 +
    // 200 and the last one ends at the right edge.
    const auto rects = ChildRects(*group);
    EXPECT_FLOAT_EQ(rects[0].width, 100.f);
    EXPECT_FLOAT_EQ(rects[1].width, 250.f) << "the only flexible child takes the spare 200";
    EXPECT_FLOAT_EQ(rects[2].width, 50.f);
    EXPECT_FLOAT_EQ(rects[2].XMax(), 200.f);
    for (const Rect& r : rects) EXPECT_FLOAT_EQ(r.height, 200.f);
    // No child states a preferred height, hence the 0.
    EXPECT_EQ(row->PreferredSize(), Vec2(200.f, 0.f));
}

TEST_F(LayoutGroups, IgnoredAndInactiveChildrenAreSkipped) {
    auto* row = Container<HorizontalLayoutGroup>();
    row->childForceExpandWidth = false;
    // Taken while all three still count: LayoutChildren shrinks to one entry below, but these
    // pointers go on reaching the others.
    auto children = row->LayoutChildren();
    auto* ignored = children[0]->gameObject().AddComponent<LayoutElement>();
    ignored->ignoreLayout = true;
    children[0]->SetAnchoredPosition({123.f, 45.f});
    children[2]->gameObject().SetActive(false);
    canvas->UpdateLayout();
    EXPECT_EQ(row->LayoutChildren().size(), 1u);
    EXPECT_EQ(children[0]->anchoredPosition(), Vec2(123.f, 45.f)) << "ignored child keeps its place";
    const auto rects = ChildRects(*group);
    EXPECT_FLOAT_EQ(rects[1].x, -200.f) << "the one arranged child starts the row";

    row->reverseArrangement = true;
    children[2]->gameObject().SetActive(true);
    canvas->UpdateLayout();
    EXPECT_FLOAT_EQ(ChildRects(*group)[2].x, -200.f) << "reversed: the last child comes first";
}

}  // namespace
}  // namespace engine
