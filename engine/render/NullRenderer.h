#pragma once
// The renderer of headless runs and tests: draws nothing and costs nothing.
#include "engine/render/Renderer.h"

namespace engine {

class NullRenderer final : public Renderer {
public:
    void BeginFrame() override {}
    void Render(Scene&) override {}
    void EndFrame() override {}
    void WaitUntilDrawn() override {}
    bool CaptureScreenshot(const std::string& path) override;
    int DrawCallCount() const override { return 0; }
};

}  // namespace engine
