#include "engine/render/GlRenderer.h"

#include "engine/render/Window.h"

namespace engine {

struct GlRenderer::State {
    Window* window;
    int drawCalls = 0;
};

GlRenderer::GlRenderer(Window& window) : state_(std::make_unique<State>(State{&window})) {}
GlRenderer::~GlRenderer() = default;
std::unique_ptr<GlRenderer> GlRenderer::Create(Window& window) { return std::unique_ptr<GlRenderer>(new GlRenderer(window)); }
void GlRenderer::BeginFrame() {}
void GlRenderer::Render(Scene&) {}
void GlRenderer::EndFrame() {}
bool GlRenderer::CaptureScreenshot(const std::string&) { return false; }
int GlRenderer::DrawCallCount() const { return state_->drawCalls; }

}  // namespace engine
