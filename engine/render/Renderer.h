#pragma once
// Draws a scene: the main camera's view of every enabled renderer component, then the overlay.
// A frame is BeginFrame(), Render(scene) (any number of scenes), optionally CaptureScreenshot(),
// EndFrame(); the window swaps after that.
#include <string>

namespace engine {

class Scene;

class Renderer {
public:
    virtual ~Renderer() = default;

    virtual void BeginFrame() = 0;
    virtual void Render(Scene& scene) = 0;
    virtual void EndFrame() = 0;
    // Blocks until every command of the frames so far has been carried out (the frame is drawn).
    virtual void WaitUntilDrawn() = 0;
    // Writes what has been drawn this frame as a PNG; call after Render and before the swap.
    // False (logged) when nothing can be read or the file cannot be written.
    virtual bool CaptureScreenshot(const std::string& path) = 0;
    // Draw calls issued in the current (or, after EndFrame, the last) frame.
    virtual int DrawCallCount() const = 0;
};

}  // namespace engine
