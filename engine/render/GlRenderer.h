#pragma once
// OpenGL 3.3 core renderer (through libepoxy) for a Window: gradient sky, lit and fogged meshes in
// instanced batches, dynamic world geometry, then the screen overlay.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class Window;

class GlRenderer final : public Renderer {
public:
    // nullptr when the sky's or the screen's shader fails to build (the compiler's message is logged).
    // A mesh shader is built when a mesh of its kind is first drawn; if it fails, those meshes are not.
    static std::unique_ptr<GlRenderer> Create(Window& window);
    ~GlRenderer() override;

    void BeginFrame() override;
    void Render(Scene& scene) override;
    void EndFrame() override;
    void WaitUntilDrawn() override;
    bool CaptureScreenshot(const std::string& path) override;
    int DrawCallCount() const override;
    // The frame drawn so far as RGBA rows from the top; call before the swap. False if unreadable.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;

    struct State;

private:
    explicit GlRenderer(Window& window);
    std::unique_ptr<State> state_;
};

}  // namespace engine
