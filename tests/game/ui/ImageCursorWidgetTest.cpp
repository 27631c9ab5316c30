/*
 * Checks the drawn cursor that stands in for the system one: an open hand that follows the
 * pointer, a closed and tinted hand while pressed, and a ring that bursts at the press. Scripted
 * input moves and presses the pointer, and stepping the world lets the widget react. The config
 * flag is shared through a global pointer and can be switched while the widget runs. Whenever the
 * widget stops drawing, the system cursor has to come back.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/core/GameConfigs.h"
#include "game/ui/ImageCursorWidget.h"
#include "support/GameWorld.h"

namespace {

// An overlay canvas holding the widget and its open hand, closed hand and click ring.
class ImageCursorWidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameConfigs::Instance = &configs;
        configs.EnableCursorImage = true;
        engine::GameObject* canvas = world.scene.CreateGameObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        engine::GameObject* cursor = world.scene.CreateGameObject("Cursor", &canvas->transform());
        engine::RectTransform::Of(*cursor).Stretch();
        // Wired while inactive, as a template is, so that enabling finds its images.
        cursor->SetActive(false);
        widget = cursor->AddComponent<ImageCursorWidget>();
        widget->cursorImageOpen = AddImage(*cursor, "Open");
        widget->cursorImageClosed = AddImage(*cursor, "Closed");
        widget->clickImage = AddImage(*cursor, "Click");
        widget->clickColor = engine::Color(1.f, 0.5f, 0.f, 1.f);
        cursor->SetActive(true);
    }
    void TearDown() override {
        // The scene is emptied while Instance still points at the configs, so code that runs as
        // the objects go can still read them.
        world.scene.Clear();
        GameConfigs::Instance = nullptr;
    }
    engine::Image* AddImage(engine::GameObject& parent, const char* name) {
        engine::GameObject* object = world.scene.CreateGameObject(name, &parent.transform());
        // Anchored off-centre, so that placing by the pivot, not by the anchors, is what is checked.
        engine::RectTransform::Of(*object).SetAnchors({0.2f, 0.7f}, {0.2f, 0.7f});
        return object->AddComponent<engine::Image>();
    }
    static bool Shown(const engine::Image* image) { return image->gameObject().ActiveSelf(); }
    static engine::Vec2 OnScreen(const engine::Image* image) {
        return engine::RectTransformUtility::WorldToScreenPoint(nullptr, image->transform().Position());
    }

    // Members are destroyed in reverse order, so the configs go before the world. That is why
    // TearDown has to clear the scene and not leave it to the destructor.
    support::GameWorld world;
    GameConfigs configs;
    ImageCursorWidget* widget = nullptr;
};

TEST_F(ImageCursorWidgetTest, AnOpenHandFollowsThePointerInPlaceOfTheSystemCursor) {
    world.Step();
    EXPECT_FALSE(Shown(widget->clickImage.Get())) << "the ring waits for a press";
    const engine::Vec2 pointer{120.f, 300.f};
    // The tap is over within the three steps, so the hand is open again but stays at the tapped
    // point.
    engine::ScriptedInput::Tap(pointer);
    world.Step(3);
    EXPECT_TRUE(Shown(widget->cursorImageOpen.Get()));
    EXPECT_FALSE(Shown(widget->cursorImageClosed.Get()));
    EXPECT_FALSE(engine::Input::IsSystemCursorVisible());
    // The hidden images are checked too: they have to follow the pointer as well, or they would
    // appear in an old place when their turn comes.
    for (const engine::Image* image :
         {widget->cursorImageOpen.Get(), widget->cursorImageClosed.Get(), widget->clickImage.Get()}) {
        EXPECT_NEAR(OnScreen(image).x, pointer.x, 0.5f) << image->gameObject().Name();
        EXPECT_NEAR(OnScreen(image).y, pointer.y, 0.5f) << image->gameObject().Name();
    }
}

TEST_F(ImageCursorWidgetTest, HoldingClosesTheHandTintsItAndBurstsTheRingOnce) {
    engine::ScriptedInput::Press({200.f, 400.f});
    world.Step();
    engine::Image& closed = *widget->cursorImageClosed;
    engine::Image& ring = *widget->clickImage;
    EXPECT_TRUE(Shown(&closed));
    EXPECT_FALSE(Shown(widget->cursorImageOpen.Get()));
    EXPECT_TRUE(Shown(&ring));
    EXPECT_GT(ring.color.a, 0.8f) << "the ring starts opaque";

    world.Step(20);  // past the ring's 0.2 s, the hand eased in
    EXPECT_NEAR(closed.transform().LocalScale().x, widget->clickScale, 1e-3f);
    // Green goes from 1 in white to 0.5 in the click colour, so this channel shows whether the
    // tint has been reached.
    EXPECT_NEAR(closed.color.g, widget->clickColor.g, 1e-3f);
    EXPECT_FALSE(Shown(&ring)) << "the ring hides after its burst";
    // The ring keeps its final size after hiding, so the end of the burst can still be read here.
    EXPECT_NEAR(ring.transform().LocalScale().x, 1.5f, 1e-3f);

    engine::ScriptedInput::Release();
    world.Step(20);
    // The open hand takes over from the closed one, so it must not be left with the pressed size
    // or tint.
    engine::Image& open = *widget->cursorImageOpen;
    EXPECT_TRUE(Shown(&open));
    EXPECT_NEAR(open.transform().LocalScale().x, 1.f, 1e-3f);
    EXPECT_NEAR(open.color.g, 1.f, 1e-3f) << "back to white";
    EXPECT_FALSE(Shown(&ring)) << "letting go bursts nothing";
}

TEST_F(ImageCursorWidgetTest, WithTheFlagOffOrTheWidgetGoneTheSystemCursorIsBack) {
    world.Step();
    ASSERT_FALSE(engine::Input::IsSystemCursorVisible());
    configs.EnableCursorImage = false;
    // The press arrives in the same step in which the flag is first seen off, so the flag has to
    // win over the press.
    engine::ScriptedInput::Press({200.f, 400.f});
    world.Step();
    EXPECT_TRUE(engine::Input::IsSystemCursorVisible());
    EXPECT_FALSE(Shown(widget->cursorImageOpen.Get()));
    EXPECT_FALSE(Shown(widget->cursorImageClosed.Get()));
    EXPECT_FALSE(Shown(widget->clickImage.Get())) << "no ring while the flag is off";

    configs.EnableCursorImage = true;
    world.Step();
    ASSERT_FALSE(engine::Input::IsSystemCursorVisible());
    widget->gameObject().SetActive(false);
    // No step runs after the widget is deactivated, so the cursor has to be restored by the
    // deactivation itself.
    EXPECT_TRUE(engine::Input::IsSystemCursorVisible()) << "a hidden widget leaves no hidden pointer";
}

}  // namespace
