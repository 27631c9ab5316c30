/*
 * Checks that screens written as JSON templates come out as working UI, with no window or
 * renderer. Class and sprite names are registered first, then a template is added to a library and
 * instantiated into a scene. The tests find controls by name, click them directly or by scripted
 * taps over whole frames, and compare fields with the JSON. The last test shows that a bad sprite
 * name is logged without stopping the build.
 */
#include <nlohmann/json.hpp>

#include "UITestScene.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/TemplateLibrary.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/IconAtlas.h"
#include "engine/render/RenderClasses.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIClasses.h"
#include "engine/ui/UIQuery.h"
#include "support/LogLines.h"

namespace engine {
namespace {

using nlohmann::json;

// A menu screen written as a template, played headless: no window, no renderer.
class HeadlessMenu : public ::testing::Test {
protected:
    // Classes and the sprite must be registered before Instantiate, which resolves the template's
    // type and sprite names. The time, input and registries are shared by all tests in the
    // process, so time and input are reset here.
    void SetUp() override {
        Time::Reset();
        Input::Reset();
        // Half of 1080 x 1920 in each direction, so template units become half as many pixels.
        Input::SetScreen(540, 960, 160.f);
        RegisterRenderClasses(ClassRegistry::Instance());
        RegisterUIClasses(ClassRegistry::Instance());
        SpriteLibrary::Register("ui/round", Sprite::FromTexture(Texture::Create(8, 8, TextureFormat::RGBA8)));
        // Enumerations are written as numbers: imageType 1 arrives as Sliced and alignment 4 as
        // MiddleCenter. The toggle's graphic is a path that starts below the template's root, so
        // it does not include Menu.
        library.Add("screens/Menu", json::parse(R"({
            "name": "Menu",
            "components": [{"type": "engine.Canvas", "scaler": {"matchWidthOrHeight": 0}}],
            "children": [
              {"name": "Panel",
               "components": [{"type": "engine.RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                              {"type": "engine.CanvasGroup"}],
               "children": [
                 {"name": "StartButton",
                  "components": [{"type": "engine.RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
                                  "pivot": [0.5, 0], "sizeDelta": [600, 200], "anchoredPosition": [0, 300]},
                                 {"type": "engine.Image", "sprite": "ui/round", "imageType": 1, "color": "#22AA44"},
                                 {"type": "engine.Button", "transition": 3}],
                  "children": [{"name": "Label",
                                "components": [{"type": "engine.RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                                "sizeDelta": [0, 0]},
                                               {"type": "engine.Text", "text": "START <sprite=0>", "alignment": 4,
                                                "autoSize": true, "raycastTarget": false}]}]},
                 {"name": "Vibration",
                  "components": [{"type": "engine.RectTransform", "sizeDelta": [120, 120], "anchoredPosition": [0, 400]},
                                 {"type": "engine.Image"},
                                 {"type": "engine.Toggle", "isOn": true, "graphic": "Panel/Vibration/Check"}],
                  "children": [{"name": "Check", "components": [{"type": "engine.Image", "sprite": "icons/disc",
                                                                  "raycastTarget": false}]}]}
               ]}
            ]
        })"));
        menu = library.Instantiate("screens/Menu", scene);
        // A fatal failure in SetUp makes googletest skip the test body, so the tests can use menu
        // without checking it.
        ASSERT_NE(menu, nullptr);
    }
    // Clears the screen size and any scripted touches, which would otherwise carry over into the
    // next test.
    void TearDown() override { Input::Reset(); }

    void Frame() {
        Input::BeginFrame();
        Time::Advance(1.f / 60.f);
        scene.Tick();
        Input::EndFrame();
    }

    // The folder does not exist, so the only templates are those given to Add. Being declared
    // before the scene, the library also outlives it.
    TemplateLibrary library{"/nonexistent"};
    Scene scene;
    GameObject* menu = nullptr;
};

TEST_F(HeadlessMenu, ButtonsArePressedByName) {
    int starts = 0;
    Button* start = FindButton(scene, "Menu/Panel/StartButton");
    ASSERT_NE(start, nullptr);
    // A path may start at any level as long as it ends at the button, but each part must be a
    // whole object name.
    EXPECT_EQ(FindButton(scene, "StartButton"), start);
    EXPECT_EQ(FindButton(scene, "Panel/StartButton"), start);
    // The lookup does not climb to the parent, unlike a tap, where text on a button counts as the
    // button.
    EXPECT_EQ(FindButton(scene, "Label"), nullptr) << "the label has no button";
    EXPECT_EQ(FindButton(scene, "tButton"), nullptr);
    EXPECT_EQ(FindButton(scene, "nel/StartButton"), nullptr) << "a path matches whole names";
    const auto onClick = start->onClick.Subscribe([&] { ++starts; });
    Frame();
    EXPECT_TRUE(start->Click());
    EXPECT_EQ(starts, 1);

    // Hidden panels cannot be pressed, as a player could not.
    menu->transform().Find("Panel")->gameObject().GetComponent<CanvasGroup>()->interactable = false;
    // The button's own setting is unchanged; the group on its parent is enough to refuse the
    // click.
    EXPECT_FALSE(start->Click());
    EXPECT_EQ(starts, 1);
}

TEST_F(HeadlessMenu, ATapOnTheButtonsScreenRectangleClicksIt) {
    int starts = 0;
    Button* start = FindButton(scene, "StartButton");
    const auto onClick = start->onClick.Subscribe([&] { ++starts; });
    Frame();
    // 600 x 200 units from 300 above the bottom, at half scale: 150..350 px across, 150..250 px up.
    ScriptedInput::Tap({270.f, 200.f});
    // The press is routed in this frame, and the release that makes the click in the next.
    Frame();
    Frame();
    EXPECT_EQ(starts, 1);
    // The button's lower edge is at 300 x 0.5 = 150 px, so 140 misses it by 10.
    ScriptedInput::Tap({270.f, 140.f});
    Frame();
    Frame();
    EXPECT_EQ(starts, 1) << "just below the button";
}

TEST_F(HeadlessMenu, TemplateFieldsArriveAndReferencesResolve) {
    Toggle* vibration = FindToggle(scene, "Vibration");
    ASSERT_NE(vibration, nullptr);
    EXPECT_TRUE(vibration->IsOn());
    ASSERT_TRUE(vibration->graphic);
    EXPECT_EQ(vibration->graphic->gameObject().Name(), "Check");
    Frame();
    // The template starts it on, so one click turns it off. The check mark going dark proves that
    // the path was resolved to the live object.
    EXPECT_TRUE(vibration->Click());
    EXPECT_FALSE(vibration->graphic->Enabled());

    auto* image = FindButton(scene, "StartButton")->gameObject().GetComponent<Image>();
    EXPECT_EQ(image->type, Image::Type::Sliced);
    EXPECT_FALSE(image->sprite.Empty());
    EXPECT_EQ(image->color, Color::FromRgb(0x22AA44));
    // The toggle holds its graphic as a more general type, so it is cast to reach the sprite, and
    // a different kind of graphic would give null.
    auto* check = dynamic_cast<Image*>(vibration->graphic.Get());
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->sprite.name, "icons/disc") << "the engine's shapes are there without registering";
    EXPECT_NEAR(check->sprite.PixelSize().x, float(IconAtlas::IconSize), 1e-3f);
    EXPECT_NEAR(check->sprite.PixelSize().y, float(IconAtlas::IconSize), 1e-3f);
    // This path is relative to the menu's own transform, so it leaves out Menu.
    auto* label = menu->transform().Find("Panel/StartButton/Label")->gameObject().GetComponent<Text>();
    EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);
    EXPECT_TRUE(label->autoSize);
}

TEST(UITemplates, UnknownSpriteNameIsReportedAndTheTemplateStillLoads) {
    // Must exist before Instantiate, so that it catches the error logged there.
    support::LogLines log;
    // This test does not use the fixture and may run on its own, so it registers the classes
    // itself.
    RegisterRenderClasses(ClassRegistry::Instance());
    RegisterUIClasses(ClassRegistry::Instance());
    TemplateLibrary library("/nonexistent");
    library.Add("screens/Broken", json::parse(R"({
        "name": "Broken",
        "components": [{"type": "engine.Canvas"}],
        "children": [{"name": "Icon", "components": [{"type": "engine.Image", "sprite": "no/such/sprite"}]}]
    })"));
    Scene scene;
    GameObject* root = library.Instantiate("screens/Broken", scene);
    ASSERT_NE(root, nullptr);
    // Reported exactly once, and the image is still built, with its sprite left empty.
    EXPECT_EQ(log.Count(LogLevel::Error, "no/such/sprite"), 1u);
    EXPECT_TRUE(root->transform().Find("Icon")->gameObject().GetComponent<Image>()->sprite.Empty());
}

}  // namespace
}  // namespace engine
