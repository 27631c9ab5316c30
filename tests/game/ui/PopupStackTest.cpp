/*
 * Checks which popup the scene's PopupStack reports as topmost while panels are shown, hidden,
 * shown again or destroyed. The tests act on the panels alone and then ask the stack, which must
 * follow without being told directly.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/PopupStack.h"
#include "game/ui/UIPanel.h"
#include "support/GameWorld.h"

namespace {

// Differs from a plain UIPanel only in answering true to IsPopup, which is what the second test
// sets against an ordinary screen.
class TestPopup final : public UIPanel {
public:
    bool IsPopup() const override { return true; }
};

class PopupStackTest : public ::testing::Test, public support::GameWorld {
protected:
    UIPanel& Make(const char* name) {
        engine::GameObject* object = scene.CreateGameObject(name);
        object->AddComponent<engine::CanvasGroup>();
        return *object->AddComponent<TestPopup>();
    }
    UIPanel* Topmost() { return scene.System<PopupStack>().Topmost(); }
};

TEST_F(PopupStackTest, TheNewestShownPopupIsOnTop) {
    UIPanel& settings = Make("Settings");
    UIPanel& offer = Make("Offer");
    EXPECT_EQ(Topmost(), nullptr);
    settings.ShowPanel();
    offer.ShowPanel();
    EXPECT_EQ(Topmost(), &offer);
    // Settings is still shown here, so it must move up and not be entered twice: a second entry
    // would keep it topmost after the single HidePanel below.
    settings.ShowPanel();
    EXPECT_EQ(Topmost(), &settings) << "shown again, it comes to the top";
    settings.HidePanel();
    EXPECT_EQ(Topmost(), &offer);
    offer.HidePanel();
    EXPECT_EQ(Topmost(), nullptr);
}

TEST_F(PopupStackTest, ScreensAndDestroyedPopupsAreNeverTopmost) {
    engine::GameObject* screenObject = scene.CreateGameObject("Screen");
    screenObject->AddComponent<engine::CanvasGroup>();
    UIPanel* screen = screenObject->AddComponent<UIPanel>();
    UIPanel& settings = Make("Settings");
    UIPanel& offer = Make("Offer");
    settings.ShowPanel();
    offer.ShowPanel();
    screen->ShowPanel();
    EXPECT_EQ(Topmost(), &offer) << "a screen panel is not a popup";
    // Destroyed while shown, with no HidePanel before it; the stack must drop it and fall back to
    // the older popup.
    scene.DestroyImmediate(&offer.gameObject());
    EXPECT_EQ(Topmost(), &settings);
}

}  // namespace
