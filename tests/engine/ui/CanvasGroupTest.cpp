/*
 * Checks how canvas groups nested above an element decide its alpha, whether it takes the pointer
 * and whether its button can be used. The tests set the two groups, run a layout pass through
 * LeafElement, UpdateLayout or ProcessInput, and then read both the canvas's element and the
 * button. The button's visible state and tint are checked after ProcessInput, which carries group
 * changes over to the controls.
 */
#include "UITestScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {
namespace {

using testsupport::UITest;

// A leaf with a button under two nested groups. Both group objects stretch over their parent, so
// the leaf's position depends on its own settings alone.
class CanvasGroupTree : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        outer = Element("Outer", Vec2(0.f), Vec2(1.f), Vec2(0.f));
        inner = Element("Inner", Vec2(0.f), Vec2(1.f), Vec2(0.f), {}, outer);
        leaf = Box("Leaf", {100.f, 100.f}, {}, inner);
        outerGroup = outer->AddComponent<CanvasGroup>();
        innerGroup = inner->AddComponent<CanvasGroup>();
        button = leaf->gameObject().AddComponent<Button>();
    }
    // Runs a layout pass first, so the element reflects the group values just written. The
    // reference points into the canvas's list and should be used before the next pass.
    const Canvas::Element& LeafElement() {
        canvas->UpdateLayout();
        for (const auto& e : canvas->Elements())
            if (e.graphic == leaf) return e;
        ADD_FAILURE() << "leaf not drawn";
        // Static, so that the returned reference stays valid after a failed search and the test
        // can carry on to report it.
        static const Canvas::Element none;
        return none;
    }
    GameObject* outer = nullptr;
    GameObject* inner = nullptr;
    Image* leaf = nullptr;
    CanvasGroup* outerGroup = nullptr;
    CanvasGroup* innerGroup = nullptr;
    Button* button = nullptr;
};

TEST_F(CanvasGroupTree, AlphaMultipliesAndFlagsCombineDownTheTree) {
    struct Case {
        float outerAlpha, innerAlpha;
        bool outerInteractable, innerInteractable;
        bool outerBlocks, innerBlocks;
        bool innerIgnoresParents;
        float alpha;
        bool interactable, raycast;
    };
    // Alphas multiply, 0.5 * 0.5 = 0.25, while one false flag at either level is enough to switch
    // the leaf off. With an outer alpha of 0 the leaf stays in the list, because it still takes
    // the pointer. In the last case 2 is clamped to 1 and -1 to 0, giving 0.
    const Case cases[] = {
        {1.f, 1.f, true, true, true, true, false, 1.f, true, true},
        {0.5f, 0.5f, true, true, true, true, false, 0.25f, true, true},
        {0.5f, 1.f, false, true, true, true, false, 0.5f, false, true},
        {1.f, 1.f, true, false, true, true, false, 1.f, false, true},
        {1.f, 1.f, true, true, false, true, false, 1.f, true, false},
        {0.f, 1.f, true, true, true, true, false, 0.f, true, true},
        // A group that ignores its parents starts afresh.
        {0.2f, 0.5f, false, true, false, true, true, 0.5f, true, true},
        {2.f, -1.f, true, true, true, true, false, 0.f, true, true},  // alphas clamped
    };
    for (const Case& c : cases) {
        outerGroup->alpha = c.outerAlpha;
        innerGroup->alpha = c.innerAlpha;
        outerGroup->interactable = c.outerInteractable;
        innerGroup->interactable = c.innerInteractable;
        outerGroup->blocksRaycasts = c.outerBlocks;
        innerGroup->blocksRaycasts = c.innerBlocks;
        innerGroup->ignoreParentGroups = c.innerIgnoresParents;
        const auto& e = LeafElement();
        SCOPED_TRACE(testing::Message() << "outer " << c.outerAlpha << " inner " << c.innerAlpha);
        EXPECT_FLOAT_EQ(e.alpha, c.alpha);
        EXPECT_EQ(e.raycast, c.raycast);
        EXPECT_EQ(button->IsInteractable(), c.interactable);
        // Working the state out from the transform must agree with what the button itself reports.
        EXPECT_EQ(CanvasGroup::StateAt(leaf->transform()).interactable, c.interactable);
    }
}

// A panel faded out under a group that lets the pointer through is hidden, not gone: it is neither
// drawn nor hit, but it is still laid out and its controls still follow the groups.
TEST_F(CanvasGroupTree, FadedPanelIsLaidOutWithoutBeingDrawnOrHit) {
    // Both settings are needed to drop the leaf from the list: alpha 0 alone would keep it there
    // to catch the pointer.
    outerGroup->alpha = 0.f;
    outerGroup->blocksRaycasts = false;
    outerGroup->interactable = false;
    // Moved while hidden, so that the position checked below can only come from a layout pass that
    // included it.
    RectTransform::Of(leaf->gameObject()).SetAnchoredPosition({30.f, 40.f});
    canvas->UpdateLayout();
    for (const auto& e : canvas->Elements()) EXPECT_NE(e.graphic, leaf);
    EXPECT_EQ(Vec2(leaf->transform().LocalPosition()), Vec2(30.f, 40.f));
    Events().ProcessInput();
    EXPECT_FALSE(button->IsInteractable());

    outerGroup->alpha = 1.f;
    outerGroup->blocksRaycasts = true;
    outerGroup->interactable = true;
    EXPECT_TRUE(LeafElement().raycast);
    Events().ProcessInput();
    EXPECT_TRUE(button->IsInteractable());
}

TEST_F(CanvasGroupTree, DisabledGroupCountsForNothing) {
    outerGroup->alpha = 0.f;
    outerGroup->interactable = false;
    // Switched off, the group must not pass on its alpha of 0, so the leaf is back at 1.
    outerGroup->SetEnabled(false);
    EXPECT_FLOAT_EQ(LeafElement().alpha, 1.f);
    EXPECT_TRUE(button->IsInteractable());
}

TEST_F(CanvasGroupTree, LayoutPassMovesControlsIntoAndOutOfTheDisabledState) {
    canvas->UpdateLayout();
    Route({});
    EXPECT_EQ(button->CurrentSelectionState(), SelectionState::Normal);
    innerGroup->interactable = false;
    // A single call has to move the button into its new state and the image to the matching tint.
    Events().ProcessInput();
    EXPECT_EQ(button->CurrentSelectionState(), SelectionState::Disabled);
    EXPECT_EQ(leaf->Tint(), button->colors.disabledColor);
    innerGroup->interactable = true;
    Events().ProcessInput();
    EXPECT_EQ(button->CurrentSelectionState(), SelectionState::Normal);
    EXPECT_EQ(leaf->Tint(), button->colors.normalColor);
}

}  // namespace
}  // namespace engine
