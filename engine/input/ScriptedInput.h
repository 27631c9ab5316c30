#pragma once
// Input for headless runs and tests: the autoplay bot and test code press, move and release a
// virtual finger. Every call queues events that the next Input::BeginFrame() applies.
#include "engine/core/Math.h"
#include "engine/input/Key.h"

namespace engine {

class ScriptedInput {
public:
    static void Press(const Vec2& position, int fingerId = 0);
    static void Move(const Vec2& position, int fingerId = 0);
    static void Release(int fingerId = 0);
    // Press then release: down in the next frame, up in the one after.
    static void Tap(const Vec2& position, int fingerId = 0);
    static void PressKey(Key key);
    static void ReleaseKey(Key key);
    static void SetScreen(int width, int height, float dpi);
};

}  // namespace engine
