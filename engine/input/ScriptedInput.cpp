/*
 * Builds input events for a virtual finger or key and sends them through Input::Push, so they pass
 * the same tap, queue and frame splitting as other pushed input. The last position of each finger
 * is remembered between calls, because a release is given none.
 */
#include "engine/input/ScriptedInput.h"

#include <unordered_map>

#include "engine/input/Input.h"

namespace engine {
namespace {

// Finger identifiers of scripts live apart from the window's (which are SDL's).
constexpr int64_t ScriptFingerBase = int64_t(1) << 48;

std::unordered_map<int, Vec2>& LastPositions() {
    static std::unordered_map<int, Vec2> positions;
    return positions;
}

void PushTouch(InputEvent::Type type, int fingerId, const Vec2& position) {
    InputEvent e;
    e.type = type;
    e.fingerId = ScriptFingerBase + fingerId;
    e.position = position;
    Input::Push(e);
    LastPositions()[fingerId] = position;
}

void PushKey(InputEvent::Type type, Key key) {
    InputEvent e;
    e.type = type;
    e.key = key;
    Input::Push(e);
}

}  // namespace

void ScriptedInput::Press(const Vec2& position, int fingerId) {
    PushTouch(InputEvent::Type::TouchDown, fingerId, position);
}

void ScriptedInput::Move(const Vec2& position, int fingerId) {
    PushTouch(InputEvent::Type::TouchMove, fingerId, position);
}

void ScriptedInput::Release(int fingerId) {
    // Applying a lift moves the touch to the event's position, so repeating the last one adds no
    // movement. A finger without a record sends (0, 0).
    const auto it = LastPositions().find(fingerId);
    PushTouch(InputEvent::Type::TouchUp, fingerId, it != LastPositions().end() ? it->second : Vec2(0.f));
}

void ScriptedInput::Tap(const Vec2& position, int fingerId) {
    // Press has to come first: it stores the position that Release looks up.
    Press(position, fingerId);
    Release(fingerId);
}

void ScriptedInput::PressKey(Key key) {
    PushKey(InputEvent::Type::KeyDown, key);
}
void ScriptedInput::ReleaseKey(Key key) {
    PushKey(InputEvent::Type::KeyUp, key);
}
void ScriptedInput::SetScreen(int width, int height, float dpi) {
    Input::SetScreen(width, height, dpi);
}

}  // namespace engine
