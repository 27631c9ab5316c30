#pragma once
// Pointer, touch, keyboard and screen state for the current frame.
//
// Positions are in pixels of the drawable surface with the origin at the BOTTOM-LEFT corner and y
// pointing up (the same space as camera screen points and the UI canvas). Input sources (the window's
// event pump, ScriptedInput) queue events at any time; BeginFrame() applies them, so a frame sees a
// consistent state, and EndFrame() retires this frame's edges (pressed/released flags, ended touches).
// A press and a release that arrive in the same frame are split over two frames, so every tap is seen
// both as down and as up.
//
// The primary pointer is the first finger down (a mouse drives finger 0 through the same path).
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Rect.h"
#include "engine/input/InputEvent.h"
#include "engine/input/Key.h"
#include "engine/input/Touch.h"

namespace engine {

class Input {
public:
    static constexpr float DefaultDpi = 160.f;
    static constexpr int DefaultScreenWidth = 540;
    static constexpr int DefaultScreenHeight = 960;

    // Primary pointer.
    static bool GetPointerDown();   // pressed this frame
    static bool GetPointer();       // held (including the frame it was pressed)
    static bool GetPointerUp();     // released this frame
    static Vec2 PointerPosition();  // last known position, also while not pressed

    // Touches, in the order they went down; ended touches stay listed for the frame they ended in.
    static int TouchCount();
    // Out-of-range indices give a default Touch.
    static Touch GetTouch(int index);
    // Off: only the first finger is tracked; later fingers are ignored until it lifts.
    static bool MultiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);

    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);

    // Drawable surface size in pixels.
    static int ScreenWidth();
    static int ScreenHeight();
    // Dots per inch of the screen; 0, negative or unknown reads as DefaultDpi.
    static float Dpi();

    // Whether the system's own mouse pointer shows over the window (a drawn cursor may stand in).
    static bool IsSystemCursorVisible();
    static void SetSystemCursorVisible(bool visible);
    // Part of the screen not covered by notches or rounded corners, pixels, origin bottom-left.
    static Rect SafeArea();

    // Frame edges, called by the application loop.
    static void BeginFrame();
    static void EndFrame();

    // Sources.
    static void Push(const InputEvent& event);
    // Recording and replay watch the sources: the tap sees every pushed event and returns false to
    // hold it back. Null removes it.
    using PushTap = std::function<bool(const InputEvent&)>;
    static void SetPushTap(PushTap tap);
    // Queues an event past the tap (a replay's recorded events).
    static void Inject(const InputEvent& event);
    // dpi <= 0 or non-finite means unknown. The safe area resets to the whole screen.
    static void SetScreen(int width, int height, float dpi);
    static void SetSafeArea(const Rect& area);
    // Back to the start state: no touches, keys up, default screen, multi-touch on (tests).
    static void Reset();
};

}  // namespace engine
