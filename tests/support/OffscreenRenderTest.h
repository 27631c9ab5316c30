#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/GlobalShaderValues.h"
#include "engine/render/Window.h"
#include "support/Picture.h"

namespace support {

// A hidden window with the GL renderer and an empty active scene, drawn frame by frame as the
// application draws; the last frame is kept as `picture_`. Fixtures that derive from it call
// this SetUp first and stop when it failed.
class OffscreenRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        engine::Input::Reset();
        engine::GlobalShaderValues::Clear();
        engine::WindowSettings settings;
        settings.hidden = true;
        std::string error;
        window_ = engine::Window::Create(settings, &error);
        ASSERT_NE(window_, nullptr) << error;
        renderer_ = engine::GlRenderer::Create(*window_);
        ASSERT_NE(renderer_, nullptr);
        scene_ = std::make_unique<engine::Scene>();
        engine::Scene::SetActive(scene_.get());
    }

    void TearDown() override {
        engine::Scene::SetActive(nullptr);
        scene_.reset();
        renderer_.reset();
        window_.reset();
    }

    // With RENDER_SCREENSHOT_DIR set (e.g. for CI artefacts) the kept frame is also written there
    // as `screenshot`, by default the test's name with ".png".
    void DrawFrames(int frames = 2, std::string screenshot = {}) {
        for (int i = 0; i < frames; ++i) {
            window_->PollEvents();
            engine::Input::BeginFrame();
            engine::Time::Advance(1.f / 60.f);
            scene_->Tick();
            renderer_->BeginFrame();
            renderer_->Render(*scene_);
            if (i + 1 == frames) {
                ASSERT_TRUE(renderer_->ReadPixels(picture_.pixels, picture_.width, picture_.height));
                if (const char* dir = std::getenv("RENDER_SCREENSHOT_DIR")) {
                    if (screenshot.empty())
                        screenshot =
                            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                            ".png";
                    renderer_->CaptureScreenshot((std::filesystem::path(dir) / screenshot).string());
                }
            }
            renderer_->EndFrame();
            engine::Input::EndFrame();
            window_->Swap();
        }
    }

    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<engine::GlRenderer> renderer_;
    std::unique_ptr<engine::Scene> scene_;
    Picture picture_;
};

}  // namespace support
