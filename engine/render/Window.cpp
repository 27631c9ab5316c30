#include "engine/render/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

Key MapKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
            return Key::Return;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_BACKQUOTE:
            return Key::Backquote;
        case SDLK_MINUS:
            return Key::Minus;
        case SDLK_EQUALS:
            return Key::Equals;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        case SDLK_RSHIFT:
            return Key::RightShift;
        case SDLK_LCTRL:
            return Key::LeftControl;
        case SDLK_RCTRL:
            return Key::RightControl;
        case SDLK_LALT:
            return Key::LeftAlt;
        case SDLK_RALT:
            return Key::RightAlt;
        case SDLK_AC_BACK:
            return Key::Back;
        default:
            return Key::Unknown;
    }
}

void SetContextAttributes(int samples) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);
}

// Mesa's CPU rasterizers, by the names they give as the GL renderer.
bool IsSoftwareRenderer() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!name) return false;
    const std::string_view renderer(name);
    for (const std::string_view software : {"llvmpipe", "softpipe", "Software Rasterizer"})
        if (renderer.find(software) != std::string_view::npos) return true;
    return false;
}

}  // namespace

std::unique_ptr<Window> Window::Create(const WindowSettings& settings, std::string* error) {
    // The caller that asks for the reason reports it (once, in its own words); otherwise it is logged here.
    const auto fail = [error](std::string message) -> std::unique_ptr<Window> {
        if (error)
            *error = std::move(message);
        else
            LogError(message, ". Run with --headless to play without a window.");
        return nullptr;
    };
#if defined(__linux__) && !defined(__ANDROID__)
    // Without a display SDL may still find a driver (the console's, or the offscreen one) and open a
    // window nobody can see. The offscreen driver is used only when asked for by name.
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const bool hasDisplay = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    if (!hasDisplay && (!asked || !*asked))
        return fail("no display was found: DISPLAY and WAYLAND_DISPLAY are unset");
#endif
    // Before SDL starts: a mouse then drives the same finger path as a phone's touch screen.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return fail(Concat("Cannot start the video system: ", SDL_GetError()));

    std::unique_ptr<Window> window(new Window());
    // Shown once the context is settled, so that a window made again is never seen.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (settings.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    // A software rasterizer keeps and shades every sample on the CPU: 4x multisampling costs it
    // 16 MB at the default size and a good part of each frame, so it draws without. The plain context
    // comes first to find out, so a software renderer never holds a multisampled one even briefly.
    window->Open(settings, flags, 0);
    if (settings.msaaSamples > 0 && window->context_) {
        if (IsSoftwareRenderer()) {
            LogInfo("Software renderer: drawing without multisampling");
        } else if (window->Close(); !window->Open(settings, flags, settings.msaaSamples)) {
            window->Close();
            window->Open(settings, flags, 0);
        }
    }
    if (!window->window_) return fail(Concat("Cannot open a window: ", SDL_GetError()));
    if (!window->context_) return fail(Concat("Cannot create an OpenGL 3.3 core context: ", SDL_GetError()));
    SDL_GL_MakeCurrent(window->window_, window->context_);
    if (!settings.hidden) SDL_ShowWindow(window->window_);
    if (epoxy_gl_version() < 33)
        return fail(Concat("The OpenGL context is version ", epoxy_gl_version() / 10, ".",
                           epoxy_gl_version() % 10, "; 3.3 core is needed"));
    // The offscreen driver accepts a swap interval but never waits, so it does not count as vsync.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool offscreen = driver && std::string_view(driver) == "offscreen";
    window->vsync_ = settings.vsync && SDL_GL_SetSwapInterval(1) == 0 && !offscreen;
    if (!settings.vsync) SDL_GL_SetSwapInterval(0);
    window->RefreshSize();
    LogInfo("Window ", window->pixelWidth_, "x", window->pixelHeight_, " pixels, OpenGL ",
            reinterpret_cast<const char*>(glGetString(GL_VERSION)), " on ",
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return window;
}

bool Window::Open(const WindowSettings& settings, uint32_t flags, int samples) {
    SetContextAttributes(samples);
    window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               settings.width, settings.height, flags);
    if (window_) context_ = SDL_GL_CreateContext(window_);
    return context_ && SDL_GL_MakeCurrent(window_, context_) == 0;
}

void Window::Close() {
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
}

Window::~Window() {
    Close();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::RefreshSize() {
    int w = 0, h = 0, pointsW = 0, pointsH = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    SDL_GetWindowSize(window_, &pointsW, &pointsH);
    pixelWidth_ = std::max(w, 1);
    pixelHeight_ = std::max(h, 1);
    float ddpi = 0.f;
    const int display = SDL_GetWindowDisplayIndex(window_);
    // Unknown density stays 0: Input reads that as its default.
    dpi_ = display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && pointsW > 0
               ? ddpi * float(pixelWidth_) / float(pointsW)
               : 0.f;
    Input::SetScreen(pixelWidth_, pixelHeight_, dpi_);
}

void Window::PollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (eventHook && eventHook(e)) continue;
        InputEvent input;
        switch (e.type) {
            case SDL_QUIT:
                closeRequested_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    e.window.event == SDL_WINDOWEVENT_RESIZED ||
                    e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)
                    RefreshSize();
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) OnFocusChanged.Raise(true);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) OnFocusChanged.Raise(false);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                input.type = e.type == SDL_FINGERDOWN ? InputEvent::Type::TouchDown
                             : e.type == SDL_FINGERUP ? InputEvent::Type::TouchUp
                                                      : InputEvent::Type::TouchMove;
                // Finger numbers restart per device; the device goes into the high bits.
                input.fingerId = int64_t((uint64_t(e.tfinger.touchId) << 24) ^ uint64_t(e.tfinger.fingerId));
                input.position =
                    Vec2(e.tfinger.x * float(pixelWidth_), (1.f - e.tfinger.y) * float(pixelHeight_));
                Input::Push(input);
                break;
            case SDL_MOUSEMOTION: {
                // Presses come through the finger path; motion without a press moves the hover point.
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                int pointsW = 1, pointsH = 1;
                SDL_GetWindowSize(window_, &pointsW, &pointsH);
                input.type = InputEvent::Type::Hover;
                input.position = Vec2(float(e.motion.x) * float(pixelWidth_) / float(std::max(pointsW, 1)),
                                      float(pixelHeight_) - float(e.motion.y) * float(pixelHeight_) /
                                                                float(std::max(pointsH, 1)));
                Input::Push(input);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (e.key.repeat) break;
                input.type = e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
                input.key = MapKey(e.key.keysym.sym);
                if (input.key != Key::Unknown) Input::Push(input);
                break;
            default:
                break;
        }
    }
}

void Window::Swap() {
    SDL_GL_SwapWindow(window_);
}

void Window::SetCursorVisible(bool visible) {
    if (visible == cursorVisible_) return;
    cursorVisible_ = visible;
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace engine
