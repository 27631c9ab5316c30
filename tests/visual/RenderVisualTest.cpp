// Draws small scenes offscreen through the GL renderer and checks the pictures for content: the sky
// where nothing stands, objects where the camera should see them, the overlay on top.
#include <cstdlib>
#include <filesystem>
#include <memory>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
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
#include "engine/time/Time.h"

namespace engine {
namespace {

struct Rgb {
    int r, g, b;
};

// Draws a rectangle and a line of text into the overlay.
class OverlayProbe final : public RendererComponent {
public:
    Rect rect{20.f, 20.f, 100.f, 60.f};
    Color color = Color::FromRgb(0x2040FF);
    std::string text;

    void Submit(RenderQueue& queue) override {
        queue.AddOverlay(OverlayQuad::FromRect(rect, color));
        if (text.empty()) return;
        const auto font = Font::Bold();
        TextLayoutSettings settings;
        settings.pixelSize = 64.f;
        const TextLayoutResult layout = TextLayout::Layout(*font, text, settings);
        const Vec2 origin(20.f, float(Input::ScreenHeight()) - 20.f);
        for (const GlyphQuad& g : layout.quads) {
            OverlayQuad q = OverlayQuad::FromRect(Rect::MinMax(origin + g.min, origin + g.max), Color::Black(),
                                                  font->Atlas().get(), g.uvMin, g.uvMax);
            queue.AddOverlay(q);
        }
    }
};

class RenderVisualTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        Input::Reset();
        GlobalShaderValues::Clear();
        WindowSettings settings;
        settings.hidden = true;
        std::string error;
        window_ = Window::Create(settings, &error);
        ASSERT_NE(window_, nullptr) << error;
        renderer_ = GlRenderer::Create(*window_);
        ASSERT_NE(renderer_, nullptr);
        scene_ = std::make_unique<Scene>();
        Scene::SetActive(scene_.get());

        GameObject* cameraObject = scene_->CreateGameObject("Camera");
        cameraObject->transform().SetPosition(Vec3(0.f, 4.f, -10.f));
        cameraObject->transform().LookAt(Vec3(0.f, 0.5f, 0.f));
        camera_ = cameraObject->AddComponent<Camera>();

        GameObject* ground = scene_->CreateGameObject("Ground");
        auto* groundRenderer = ground->AddComponent<MeshRenderer>();
        groundRenderer->size = Vec3(8.f, 0.2f, 40.f);
        groundRenderer->offset = Vec3(0.f, -0.1f, 0.f);
        groundRenderer->color = Color::FromRgb(0x8FD16A);
    }

    void TearDown() override {
        Scene::SetActive(nullptr);
        scene_.reset();
        renderer_.reset();
        window_.reset();
    }

    MeshRenderer* AddShape(const char* mesh, const Vec3& position, const Color& color) {
        GameObject* go = scene_->CreateGameObject(mesh);
        go->transform().SetPosition(position);
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = mesh;
        r->color = color;
        r->blobShadow = true;
        return r;
    }

    // Draws a few frames like the application does and keeps the last one.
    void DrawFrames(int frames = 2) {
        for (int i = 0; i < frames; ++i) {
            window_->PollEvents();
            Input::BeginFrame();
            Time::Advance(1.f / 60.f);
            scene_->Tick();
            renderer_->BeginFrame();
            renderer_->Render(*scene_);
            if (i + 1 == frames) {
                ASSERT_TRUE(renderer_->ReadPixels(pixels_, width_, height_));
            }
            renderer_->EndFrame();
            Input::EndFrame();
            window_->Swap();
        }
    }

    // Pixel in screen space (origin bottom-left, as camera screen points).
    Rgb At(const Vec2& screen) const {
        const int x = std::clamp(int(screen.x), 0, width_ - 1);
        const int y = std::clamp(height_ - 1 - int(screen.y), 0, height_ - 1);
        const uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
        return {p[0], p[1], p[2]};
    }

    std::unique_ptr<Window> window_;
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<Scene> scene_;
    Camera* camera_ = nullptr;
    std::vector<uint8_t> pixels_;
    int width_ = 0, height_ = 0;
};

TEST_F(RenderVisualTest, SceneShowsSkyObjectsAndOverlay) {
    AddShape("roundedBox", Vec3(0.f, 0.5f, 0.f), Color::FromRgb(0xFF3020));
    AddShape("sphere", Vec3(-2.5f, 0.5f, 2.f), Color::FromRgb(0xFFD020));
    AddShape("capsule", Vec3(2.5f, 1.f, 2.f), Color::FromRgb(0x20A0FF));
    auto* overlay = scene_->CreateGameObject("Overlay")->AddComponent<OverlayProbe>();
    overlay->text = "12 × 3 ÷ 4";
    DrawFrames();
    ASSERT_EQ(width_, 540);
    ASSERT_EQ(height_, 960);
    if (const char* dir = std::getenv("RENDER_SCREENSHOT_DIR"))
        renderer_->CaptureScreenshot((std::filesystem::path(dir) / "scene.png").string());

    // Sky at the top: bluish, brighter in blue than red.
    const Rgb sky = At(Vec2(270.f, 940.f));
    EXPECT_GT(sky.b, sky.r + 30) << "top of the screen should show the sky gradient";

    // The red box where the camera projects its centre.
    const Vec3 box = camera_->WorldToScreenPoint(Vec3(0.f, 0.5f, 0.f));
    const Rgb red = At(Vec2(box));
    EXPECT_GT(red.r, 150);
    EXPECT_LT(red.g, 100);
    EXPECT_LT(red.b, 100);

    // Green ground beside the box, darker under it where the blob shadow lies.
    const Vec3 groundPoint = camera_->WorldToScreenPoint(Vec3(-1.5f, 0.f, -3.f));
    const Rgb ground = At(Vec2(groundPoint));
    EXPECT_GT(ground.g, ground.r);
    EXPECT_GT(ground.g, ground.b);

    // The overlay rectangle, on top of everything.
    const Rgb quad = At(Vec2(70.f, 50.f));
    EXPECT_NEAR(quad.r, 0x20, 2);
    EXPECT_NEAR(quad.g, 0x40, 2);
    EXPECT_NEAR(quad.b, 0xFF, 2);
}

TEST_F(RenderVisualTest, IdenticalMeshesDrawInOneBatch) {
    for (int i = 0; i < 100; ++i)
        AddShape("box", Vec3(float(i % 10) - 4.5f, 0.5f, float(i / 10) * 1.5f), Color::FromRgb(0xFF8000 + i))
            ->blobShadow = false;
    DrawFrames();
    // Sky, ground and one batch of boxes (the ground is a box too, so they may share it).
    EXPECT_LE(renderer_->DrawCallCount(), 3);
}

TEST_F(RenderVisualTest, DesaturationGreysTheWorld) {
    AddShape("box", Vec3(0.f, 0.5f, 0.f), Color::FromRgb(0xFF0000));
    GlobalShaderValues::SetFloat("_BackgroundDesaturation", 1.f);
    DrawFrames();
    const Rgb c = At(Vec2(camera_->WorldToScreenPoint(Vec3(0.f, 0.5f, 0.f))));
    EXPECT_NEAR(c.r, c.g, 3);
    EXPECT_NEAR(c.g, c.b, 3);
}

TEST_F(RenderVisualTest, NoCameraStillDrawsOverlay) {
    scene_->DestroyImmediate(&camera_->gameObject());
    scene_->CreateGameObject("Overlay")->AddComponent<OverlayProbe>();
    DrawFrames();
    const Rgb quad = At(Vec2(70.f, 50.f));
    EXPECT_NEAR(quad.b, 0xFF, 2);
    const Rgb background = At(Vec2(400.f, 500.f));
    EXPECT_FALSE(background.r == 0 && background.g == 0 && background.b == 0);
}

// A finger (or the mouse, which SDL turns into finger events) reaches Input in pixels, origin
// bottom-left; the mouse's own copies of touches are not counted twice.
TEST_F(RenderVisualTest, WindowPumpFeedsFingerEventsToInput) {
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
    mouse.button.which = SDL_TOUCH_MOUSEID;
    SDL_PushEvent(&mouse);
    window_->PollEvents();
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_EQ(Input::TouchCount(), 1);
    EXPECT_FLOAT_EQ(Input::PointerPosition().x, 0.25f * 540.f);
    EXPECT_FLOAT_EQ(Input::PointerPosition().y, 0.75f * 960.f);
    Input::EndFrame();

    push(SDL_FINGERUP, 0.5f, 0.5f);
    window_->PollEvents();
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPointerUp());
    EXPECT_FLOAT_EQ(Input::PointerPosition().x, 270.f);
    Input::EndFrame();
}

TEST_F(RenderVisualTest, ScreenSizeAndDensityComeFromTheWindow) {
    EXPECT_EQ(Input::ScreenWidth(), window_->PixelWidth());
    EXPECT_EQ(Input::ScreenHeight(), window_->PixelHeight());
    EXPECT_GT(Input::Dpi(), 0.f);
}

}  // namespace
}  // namespace engine
