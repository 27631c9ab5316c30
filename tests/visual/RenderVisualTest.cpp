// Draws small scenes offscreen through the GL renderer and checks the pictures for content: the sky
// where nothing stands, objects where the camera should see them, the overlay on top.
#include <SDL.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/GlobalShaderValues.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Meshes.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RendererComponent.h"
#include "engine/render/SceneRenderSettings.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Window.h"
#include "support/OffscreenRenderTest.h"

namespace engine {
namespace {

using support::Rgb;

// Draws a rectangle and a line of text into the overlay.
class OverlayProbe final : public RendererComponent {
public:
    // Covers x 20 to 120 and y 20 to 80 in screen pixels with the origin at the bottom left, so
    // the point (70, 50) that the tests sample is its centre.
    Rect rect{20.f, 20.f, 100.f, 60.f};
    Color color = Color::FromRgb(0x2040FF);
    std::string text;

    // Queues the rectangle first and then one quad per glyph. With an empty text it returns before
    // the font is requested, so a probe without text adds just the rectangle.
    void Submit(RenderQueue& queue) override {
        queue.AddOverlay(OverlayQuad::FromRect(rect, color));
        if (text.empty()) return;
        const auto font = Font::Bold();
        TextLayoutSettings settings;
        settings.pixelSize = 64.f;
        const TextLayoutResult layout = TextLayout::Layout(*font, text, settings);
        // Screen y grows upwards, so the text starts 20 pixels below the top edge: at a height of
        // 960 the origin is (20, 940). The glyph positions from the layout are offsets from this
        // point.
        const Vec2 origin(20.f, float(Input::ScreenHeight()) - 20.f);
        for (const GlyphQuad& g : layout.quads) {
            // Each glyph is an ordinary overlay quad that takes its shape from the font's atlas
            // through the glyph's own texture coordinates.
            OverlayQuad q = OverlayQuad::FromRect(Rect::MinMax(origin + g.min, origin + g.max),
                                                  Color::Black(), font->Atlas().get(), g.uvMin, g.uvMax);
            queue.AddOverlay(q);
        }
    }
};

class RenderVisualTest : public support::OffscreenRenderTest {
protected:
    // Builds what the tests share on top of the base fixture: a camera in front of and above the
    // origin, and a strip of ground.
    void SetUp() override {
        OffscreenRenderTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so without this
        // check the code below would go on with a scene that may not exist.
        if (HasFatalFailure()) return;

        GameObject* cameraObject = scene_->CreateGameObject("Camera");
        cameraObject->transform().SetPosition(Vec3(0.f, 4.f, -10.f));
        // Aims at (0, 0.5, 0), the centre of the box that several tests place at the origin.
        cameraObject->transform().LookAt(Vec3(0.f, 0.5f, 0.f));
        camera_ = cameraObject->AddComponent<Camera>();

        GameObject* ground = scene_->CreateGameObject("Ground");
        auto* groundRenderer = ground->AddComponent<MeshRenderer>();
        groundRenderer->size = Vec3(8.f, 0.2f, 40.f);
        // The slab is 0.2 thick and lowered by half of that, so its top face lies at y = 0 and a
        // point with y = 0 is on the visible ground.
        groundRenderer->offset = Vec3(0.f, -0.1f, 0.f);
        groundRenderer->color = Color::FromRgb(0x8FD16A);
    }

    // The mesh name serves as the object's name too. The blob shadow is on by default here; tests
    // that count draw calls or sample the ground nearby switch it off through the returned
    // renderer.
    MeshRenderer* AddShape(const char* mesh, const Vec3& position, const Color& color) {
        GameObject* go = scene_->CreateGameObject(mesh);
        go->transform().SetPosition(position);
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = mesh;
        r->color = color;
        r->blobShadow = true;
        return r;
    }

    // Reads the picture that DrawFrames leaves behind, so DrawFrames has to run before the first
    // call.
    Rgb At(const Vec2& screen) const { return picture_.At(screen); }

    Camera* camera_ = nullptr;
};

TEST_F(RenderVisualTest, SceneShowsSkyObjectsAndOverlay) {
    AddShape("roundedBox", Vec3(0.f, 0.5f, 0.f), Color::FromRgb(0xFF3020));
    AddShape("sphere", Vec3(-2.5f, 0.5f, 2.f), Color::FromRgb(0xFFD020));
    AddShape("capsule", Vec3(2.5f, 1.f, 2.f), Color::FromRgb(0x20A0FF));
    auto* overlay = scene_->CreateGameObject("Overlay")->AddComponent<OverlayProbe>();
    // The signs × and ÷ lie outside ASCII, so the layout has to cope with more than single-byte
    // characters.
    overlay->text = "12 × 3 ÷ 4";
    DrawFrames();
    // The size is asserted, not just expected, because fixed points such as (270, 940) and (70,
    // 50) mean nothing in a picture of another size.
    ASSERT_EQ(picture_.width, 540);
    ASSERT_EQ(picture_.height, 960);

    // Sky at the top: bluish, brighter in blue than red.
    const Rgb sky = At(Vec2(270.f, 940.f));
    EXPECT_GT(sky.b, sky.r + 30) << "top of the screen should show the sky gradient";

    // The red box where the camera projects its centre.
    const Vec3 box = camera_->WorldToScreenPoint(Vec3(0.f, 0.5f, 0.f));
    const Rgb red = At(Vec2(box));
    // The box colour is (255, 48, 32). The wide limits leave room for lighting but still rule out
    // the sky and the green ground.
    EXPECT_GT(red.r, 150);
    EXPECT_LT(red.g, 100);
    EXPECT_LT(red.b, 100);

    // Green ground beside the box, darker under it where the blob shadow lies.
    const Vec3 groundPoint = camera_->WorldToScreenPoint(Vec3(-1.5f, 0.f, -3.f));
    const Rgb ground = At(Vec2(groundPoint));
    // The ground colour is (143, 209, 106). Comparing channels with each other holds however
    // brightly the ground is lit.
    EXPECT_GT(ground.g, ground.r);
    EXPECT_GT(ground.g, ground.b);

    // The overlay rectangle, on top of everything.
    const Rgb quad = At(Vec2(70.f, 50.f));
    // A tolerance of 2 covers rounding but no lighting: the overlay's colour has to arrive as it
    // was submitted.
    EXPECT_NEAR(quad.r, 0x20, 2);
    EXPECT_NEAR(quad.g, 0x40, 2);
    EXPECT_NEAR(quad.b, 0xFF, 2);
}

TEST_F(RenderVisualTest, IdenticalMeshesDrawInOneBatch) {
    // Lays out ten rows of ten: i = 37 gives x = 7 - 4.5 = 2.5 and z = 3 * 1.5 = 4.5. The colours
    // differ by i, from 0 to 99 in the blue channel, so a colour of its own must not cost a box
    // its place in the batch. Shadows are off because they would add draws to the count.
    for (int i = 0; i < 100; ++i)
        AddShape("box", Vec3(float(i % 10) - 4.5f, 0.5f, float(i / 10) * 1.5f), Color::FromRgb(0xFF8000 + i))
            ->blobShadow = false;
    DrawFrames();
    // Sky, ground and one batch of boxes (the ground is a box too, so they may share it).
    EXPECT_LE(renderer_->DrawCallCount(), 3);
}

TEST_F(RenderVisualTest, DesaturationGreysTheWorld) {
    AddShape("box", Vec3(0.f, 0.5f, 0.f), Color::FromRgb(0xFF0000));
    // This is a global value, not one of the box's material, and it has to be set before the
    // frames are drawn. At 1 the pure red box must come out with three nearly equal channels.
    GlobalShaderValues::SetFloat("_BackgroundDesaturation", 1.f);
    DrawFrames();
    const Rgb c = At(Vec2(camera_->WorldToScreenPoint(Vec3(0.f, 0.5f, 0.f))));
    EXPECT_NEAR(c.r, c.g, 3);
    EXPECT_NEAR(c.g, c.b, 3);
}

TEST_F(RenderVisualTest, NoCameraStillDrawsOverlay) {
    // The camera goes at once, so the frames below already run without it. camera_ dangles from
    // here on, which is why this test samples fixed screen points and projects nothing.
    scene_->DestroyImmediate(&camera_->gameObject());
    scene_->CreateGameObject("Overlay")->AddComponent<OverlayProbe>();
    DrawFrames();
    const Rgb quad = At(Vec2(70.f, 50.f));
    EXPECT_NEAR(quad.b, 0xFF, 2);
    // This point is outside the probe's rectangle. One channel above zero is enough: the frame
    // must have some background even without a camera.
    const Rgb background = At(Vec2(400.f, 500.f));
    EXPECT_FALSE(background.r == 0 && background.g == 0 && background.b == 0);
}

// A finger (or the mouse, which SDL turns into finger events) reaches Input in pixels, origin
// bottom-left; the mouse's own copies of touches are not counted twice.
TEST_F(RenderVisualTest, WindowPumpFeedsFingerEventsToInput) {
    // SDL gives finger positions as fractions of the window, with y growing downwards. Press and
    // release carry the same touch and finger ids, so that they belong to one finger.
    // SDL_PushEvent copies the event, so the local variable may go out of scope.
    const auto push = [](Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 7;
        e.tfinger.fingerId = 1;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    };
    push(SDL_FINGERDOWN, 0.25f, 0.25f);
    SDL_Event mouse{};
    mouse.type = SDL_MOUSEBUTTONDOWN;
    // SDL marks mouse events it makes out of touches with this id. If the pump took this one for a
    // second pointer, the count below would be 2.
    mouse.button.which = SDL_TOUCH_MOUSEID;
    SDL_PushEvent(&mouse);
    // The order matters: polling hands the events to Input, BeginFrame turns them into the state
    // of this frame, and the questions are asked before EndFrame closes it.
    window_->PollEvents();
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_EQ(Input::TouchCount(), 1);
    EXPECT_FLOAT_EQ(Input::PointerPosition().x, 0.25f * 540.f);
    // The y axis is turned over: 0.25 from the top becomes 0.75 * 960 = 720 pixels from the
    // bottom.
    EXPECT_FLOAT_EQ(Input::PointerPosition().y, 0.75f * 960.f);
    Input::EndFrame();

    push(SDL_FINGERUP, 0.5f, 0.5f);
    window_->PollEvents();
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPointerUp());
    // The release carries a position of its own, and the pointer has to follow it: 0.5 * 540 =
    // 270.
    EXPECT_FLOAT_EQ(Input::PointerPosition().x, 270.f);
    Input::EndFrame();
}

// Submits a triangle in the world and a clipped overlay rectangle.
class DynamicProbe final : public RendererComponent {
public:
    void Submit(RenderQueue& queue) override {
        const Color c = Color::FromRgb(0xFF00FF);
        // At height 2.5, where the test samples, the triangle is still about 1.3 units wide, so
        // the point (0, 2.5, 0) is well inside.
        const DynamicVertex tri[3] = {
            {Vec3(-1.f, 2.f, 0.f), c, {}}, {Vec3(0.f, 3.5f, 0.f), c, {}}, {Vec3(1.f, 2.f, 0.f), c, {}}};
        queue.AddDynamic(tri, nullptr, BlendMode::Alpha);
        OverlayQuad q = OverlayQuad::FromRect(Rect(300.f, 20.f, 200.f, 200.f), Color::FromRgb(0xFFFF00));
        q.clipped = true;
        // The clip keeps the lower left quarter of the rectangle, x 300 to 400 and y 20 to 120.
        // The test samples (350, 70) inside it and (450, 170) outside it but still within the
        // rectangle.
        q.clip = Rect(300.f, 20.f, 100.f, 100.f);
        queue.AddOverlay(q);
    }
};

TEST_F(RenderVisualTest, StripesDissolveDynamicAndClipping) {
    auto* striped = AddShape("box", Vec3(-2.f, 1.f, 0.f), Color::White());
    // The panel spans y 0 to 2 and its front face is at z = -0.1, towards the camera. The sampling
    // loop below depends on these numbers.
    striped->size = Vec3(1.5f, 2.f, 0.2f);
    striped->blobShadow = false;
    auto stripes = Material::Create(ShaderKind::Stripes, Color::FromRgb(0xFFFFFF), "band");
    stripes->SetColor("_StripeColor", Color::FromRgb(0x000000));
    // Three repeats along the height put several bands of each colour on the face.
    stripes->SetTextureScale("_DoubleColorMap", Vec2(1.f, 3.f));
    stripes->SetFloat("_IgnoreDesaturation", 1.f);
    striped->SetSharedMaterial(stripes);

    auto* gone = AddShape("box", Vec3(2.f, 0.5f, 0.f), Color::FromRgb(0xFF0000));
    gone->blobShadow = false;
    gone->GetMaterial().shader = ShaderKind::Dissolve;
    gone->GetMaterial().SetFloat("_DissolveValue", 1.f);
    scene_->CreateGameObject("Dynamic")->AddComponent<DynamicProbe>();
    DrawFrames();

    // The striped panel shows both colours down its face.
    int light = 0, dark = 0;
    // Takes about 35 samples down the middle of the panel. Values from 60 to 150, such as blurred
    // band edges, count for neither colour.
    for (float y = 0.15f; y < 1.9f; y += 0.05f) {
        const Rgb c = At(Vec2(camera_->WorldToScreenPoint(Vec3(-2.f, y, -0.1f))));
        light += c.r > 150;
        dark += c.r < 60;
    }
    EXPECT_GT(light, 5);
    EXPECT_GT(dark, 5);

    // A fully dissolved box leaves the ground visible.
    const Rgb behind = At(Vec2(camera_->WorldToScreenPoint(Vec3(2.f, 0.5f, 0.f))));
    EXPECT_LT(behind.r, 200);
    EXPECT_GT(behind.g, behind.r);

    const Rgb tri = At(Vec2(camera_->WorldToScreenPoint(Vec3(0.f, 2.5f, 0.f))));
    EXPECT_GT(tri.r, 200);
    EXPECT_LT(tri.g, 60);
    EXPECT_GT(tri.b, 200);

    const Rgb inside = At(Vec2(350.f, 70.f));
    EXPECT_GT(inside.r, 240);
    EXPECT_GT(inside.g, 240);
    EXPECT_LT(inside.b, 20);
    const Rgb outside = At(Vec2(450.f, 170.f));
    // Asks only that the pixel is not yellow, because what lies behind it is up to the world.
    EXPECT_FALSE(outside.r > 240 && outside.g > 240 && outside.b < 20) << "clipped away";
}

TEST(RenderWindowFailure, BadVideoDriverGivesOneClearMessage) {
    const char* saved = std::getenv("SDL_VIDEODRIVER");
    // A copy is needed because setenv may invalidate the pointer that getenv returned. From here
    // on `saved` just tells whether the variable was set.
    const std::string previous = saved ? saved : "";
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    // Quiet mode must still feed the sinks: the second half of the test reads its message through
    // one.
    Log::SetQuiet(true);
    int logged = 0;
    // The sink refers to local variables, so it has to be removed before the test returns.
    const uint64_t sink =
        Log::AddSink([&](LogLevel level, std::string_view) { logged += level == LogLevel::Error; });
    std::string error;
    // With an error string passed in, the reason goes there and nothing is logged as an error. The
    // second call below passes none, and then the log has to carry the reason.
    auto window = Window::Create(WindowSettings{}, &error);
    EXPECT_EQ(window, nullptr);
    EXPECT_EQ(logged, 0) << "the caller reports the reason, once";
    EXPECT_FALSE(error.empty());
    std::string logText;
    Log::RemoveSink(sink);
    const uint64_t text = Log::AddSink([&](LogLevel, std::string_view m) { logText = std::string(m); });
    EXPECT_EQ(Window::Create(WindowSettings{}), nullptr);
    Log::RemoveSink(text);
    Log::SetQuiet(false);
    // An unset variable is not the same as an empty one, so it is removed again instead of being
    // set to "". Later tests in this process open windows under this environment.
    if (saved)
        setenv("SDL_VIDEODRIVER", previous.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
    EXPECT_NE(logText.find("--headless"), std::string::npos)
        << "without a caller to report it, the log suggests --headless: " << logText;
}

// No display and no driver asked for: an unseen window on the console or offscreen is no game.
TEST(RenderWindowFailure, WithoutADisplayTheWindowSaysSoInsteadOfOpeningUnseen) {
    const char* names[] = {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"};
    // nullopt stands for a variable that was not set, as distinct from one set to an empty string.
    std::vector<std::optional<std::string>> saved;
    for (const char* name : names) {
        const char* value = std::getenv(name);
        saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        unsetenv(name);
    }
    std::string error;
    // EXPECT rather than ASSERT, so that a failure here still reaches the loop that restores the
    // environment.
    EXPECT_EQ(Window::Create(WindowSettings{}, &error), nullptr);
    for (size_t i = 0; i < saved.size(); ++i) {
        if (saved[i])
            setenv(names[i], saved[i]->c_str(), 1);
        else
            unsetenv(names[i]);
    }
    EXPECT_NE(error.find("no display"), std::string::npos) << error;
}

// A software rasterizer would keep every sample of every pixel in memory and shade each on the CPU.
TEST_F(RenderVisualTest, SoftwareRendererDrawsWithoutMultisampling) {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString may return null, from which a std::string must not be built. An empty name then
    // leads to the skip below.
    const std::string renderer = name ? name : "";
    if (renderer.find("llvmpipe") == std::string::npos)
        GTEST_SKIP() << "not the software renderer: " << renderer;
    // Starts at -1 so that a query that writes nothing cannot pass for 0 samples.
    GLint samples = -1;
    glGetIntegerv(GL_SAMPLES, &samples);
    EXPECT_EQ(samples, 0);
}

TEST_F(RenderVisualTest, ScreenSizeAndDensityComeFromTheWindow) {
    EXPECT_EQ(Input::ScreenWidth(), window_->PixelWidth());
    EXPECT_EQ(Input::ScreenHeight(), window_->PixelHeight());
    // The density depends on the machine, so the test asks only for a positive value.
    EXPECT_GT(Input::Dpi(), 0.f);
}

}  // namespace
}  // namespace engine
