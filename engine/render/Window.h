#pragma once
// The application window with its OpenGL 3.3 core context (SDL2): portrait phone shape by default,
// resizable, high-DPI aware, vsync where available. PollEvents() feeds Input (mouse as finger 0).
// Destroy the renderer that draws into it first: the GL context goes with the window.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"

union SDL_Event;
struct SDL_Window;

namespace engine {

struct WindowSettings {
    std::string title;
    int width = 540;  // window size in screen points
    int height = 960;
    bool resizable = true;
    bool highDpi = true;
    bool vsync = true;
    bool hidden = false;
    int msaaSamples = 4;  // 0 for none; falls back to none when the driver refuses
};

class Window {
public:
    // nullptr when no window or GL context can be made. With `error` given it receives the reason and
    // nothing is logged, so the caller reports it once; without, the reason is logged.
    static std::unique_ptr<Window> Create(const WindowSettings& settings, std::string* error = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Drains the system's events: touches, mouse, keys, resizes, close. Call once a frame before
    // Input::BeginFrame().
    void PollEvents();
    void Swap();
    // Shows or hides the system pointer over the window; only a change reaches the system.
    void SetCursorVisible(bool visible);

    int PixelWidth() const { return pixelWidth_; }
    int PixelHeight() const { return pixelHeight_; }
    float Dpi() const { return dpi_; }
    bool CloseRequested() const { return closeRequested_; }
    void RequestClose() { closeRequested_ = true; }
    // True when Swap() waits for the display (so the caller need not pace frames itself).
    bool VsyncActive() const { return vsync_; }

    // For engine layers that talk to SDL themselves (the debug console's ImGui backend).
    SDL_Window* NativeWindow() const { return window_; }
    void* GlContext() const { return context_; }
    // Sees every event before Input does; returning true swallows it.
    std::function<bool(const SDL_Event&)> eventHook;
    // true when the window gains focus, false when it loses it (the application's pause).
    Event<bool> OnFocusChanged;

private:
    Window() = default;
    // Makes the window and a current context with `samples` per pixel; false if either failed.
    bool Open(const WindowSettings& settings, uint32_t flags, int samples);
    void Close();
    void RefreshSize();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    int pixelWidth_ = 0;
    int pixelHeight_ = 0;
    float dpi_ = 0.f;
    bool closeRequested_ = false;
    bool vsync_ = false;
    bool cursorVisible_ = true;
};

}  // namespace engine
