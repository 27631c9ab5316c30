/*
 * Turns queued input events into a touch list and key flags, one frame at a time. BeginFrame
 * clears the last frame's edges and applies events in arrival order until Apply turns one down;
 * that event and those behind it stay queued for the next frame. The getters read the single State
 * object behind S(), where the first entry of the touch list acts as the pointer. EndFrame clears
 * the edges again once the frame's readers are done.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>

namespace engine {
namespace {

// The source's identifier can be any 64-bit value, so it is kept beside the touch for matching
// later events, while readers get a small reusable fingerId.
struct TrackedTouch {
    Touch touch;
    int64_t sourceId = 0;
};

struct State {
    std::vector<TrackedTouch> touches;    // in touch-down order
    std::vector<int64_t> ignoredSources;  // extra fingers while multi-touch is off
    std::deque<InputEvent> pending;
    Input::PushTap tap;
    std::array<bool, static_cast<size_t>(Key::Count)> held{}, down{}, up{};
    Vec2 pointerPosition{0.f};
    bool multiTouch = true;
    bool systemCursorVisible = true;
    bool retired = true;  // this frame's edges have been cleared
    int width = Input::DefaultScreenWidth;
    int height = Input::DefaultScreenHeight;
    float dpi = 0.f;
    Rect safeArea{0.f, 0.f, float(Input::DefaultScreenWidth), float(Input::DefaultScreenHeight)};
};

State& S() {
    static State state;
    return state;
}

// Values outside the table fall back to index 0, which Apply and the key getters treat as no key,
// so a bad key never indexes past the arrays.
size_t KeyIndex(Key key) {
    const auto i = static_cast<size_t>(key);
    return i < static_cast<size_t>(Key::Count) ? i : 0;
}

bool IsOver(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

TrackedTouch* FindTouch(int64_t source) {
    for (auto& t : S().touches)
        if (t.sourceId == source) return &t;
    return nullptr;
}

bool IsIgnored(int64_t source) {
    const auto& v = S().ignoredSources;
    return std::find(v.begin(), v.end(), source) != v.end();
}

void Unignore(int64_t source) {
    auto& v = S().ignoredSources;
    v.erase(std::remove(v.begin(), v.end(), source), v.end());
}

// Gives the lowest number not in the list: with 0 and 2 in use the next finger gets 1. A lifted
// finger keeps its number until Retire removes it.
int FreeFingerId() {
    for (int id = 0;; ++id) {
        bool used = false;
        for (const auto& t : S().touches) used = used || t.touch.fingerId == id;
        if (!used) return id;
    }
}

// Clears the edges of the frame that just ended: lifted fingers go, the rest become stationary.
void Retire() {
    State& s = S();
    if (s.retired) return;
    s.retired = true;
    // Lifted fingers must go before the loop below, which would overwrite their phase with
    // Stationary and leave them in the list as if still down.
    std::erase_if(s.touches, [](const TrackedTouch& t) { return IsOver(t.touch.phase); });
    for (auto& t : s.touches) {
        t.touch.phase = TouchPhase::Stationary;
        t.touch.deltaPosition = Vec2(0.f);
    }
    s.down.fill(false);
    s.up.fill(false);
}

// Applies one event; false when it has to wait for the next frame (it would undo an edge of this one).
bool Apply(const InputEvent& e) {
    State& s = S();
    using T = InputEvent::Type;
    switch (e.type) {
        case T::TouchDown: {
            if (IsIgnored(e.fingerId)) return true;
            if (TrackedTouch* existing = FindTouch(e.fingerId)) {
                if (IsOver(existing->touch.phase))
                    return false;  // lifted this frame: the new press is next frame's
                return true;       // already down
            }
            // The ignored finger stays ignored until its own up or cancel event, even if the
            // tracked finger lifts first, so it cannot become the pointer halfway through its
            // press.
            if (!s.multiTouch && !s.touches.empty()) {
                s.ignoredSources.push_back(e.fingerId);
                return true;
            }
            TrackedTouch t;
            t.sourceId = e.fingerId;
            t.touch.fingerId = FreeFingerId();
            t.touch.position = t.touch.pressPosition = e.position;
            t.touch.phase = TouchPhase::Began;
            s.touches.push_back(t);
            return true;
        }
        case T::TouchMove: {
            TrackedTouch* t = FindTouch(e.fingerId);
            if (!t || IsOver(t->touch.phase)) return true;
            // Deltas add up over the frame: moves from x 10 to 14 and then to 20 leave a delta of
            // 10, not 6.
            t->touch.deltaPosition += e.position - t->touch.position;
            t->touch.position = e.position;
            // A finger that went down in this frame keeps Began even if it also moved, otherwise
            // readers would miss the press.
            if (t->touch.phase == TouchPhase::Stationary) t->touch.phase = TouchPhase::Moved;
            return true;
        }
        case T::TouchUp:
        case T::TouchCancel: {
            if (IsIgnored(e.fingerId)) {
                Unignore(e.fingerId);
                return true;
            }
            TrackedTouch* t = FindTouch(e.fingerId);
            if (!t || IsOver(t->touch.phase)) return true;
            if (t->touch.phase == TouchPhase::Began) return false;  // a tap within one frame: lift next frame
            t->touch.deltaPosition += e.position - t->touch.position;
            t->touch.position = e.position;
            t->touch.phase = e.type == T::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
            return true;
        }
        case T::Hover:
            // While a touch is listed, the pointer position follows the touch, so hovering counts
            // only without one.
            if (s.touches.empty()) s.pointerPosition = e.position;
            return true;
        case T::KeyDown: {
            const size_t k = KeyIndex(e.key);
            // Repeated downs of a held key are swallowed here, so auto-repeat does not set the
            // down edge again.
            if (k == 0 || s.held[k]) return true;
            if (s.up[k]) return false;
            s.held[k] = s.down[k] = true;
            return true;
        }
        case T::KeyUp: {
            const size_t k = KeyIndex(e.key);
            if (k == 0 || !s.held[k]) return true;
            if (s.down[k]) return false;
            s.held[k] = false;
            s.up[k] = true;
            return true;
        }
    }
    return true;
}

// When the first finger is removed, the next one in the list takes over. If it was already down,
// GetPointer turns true without a GetPointerDown.
const Touch* Primary() {
    const State& s = S();
    return s.touches.empty() ? nullptr : &s.touches.front().touch;
}

}  // namespace

bool Input::GetPointerDown() {
    const Touch* t = Primary();
    return t && t->phase == TouchPhase::Began;
}

bool Input::GetPointer() {
    const Touch* t = Primary();
    return t && !IsOver(t->phase);
}

bool Input::GetPointerUp() {
    const Touch* t = Primary();
    return t && IsOver(t->phase);
}

Vec2 Input::PointerPosition() {
    const Touch* t = Primary();
    return t ? t->position : S().pointerPosition;
}

int Input::TouchCount() {
    return static_cast<int>(S().touches.size());
}

Touch Input::GetTouch(int index) {
    const auto& touches = S().touches;
    if (index < 0 || index >= static_cast<int>(touches.size())) return Touch{};
    return touches[static_cast<size_t>(index)].touch;
}

bool Input::MultiTouchEnabled() {
    return S().multiTouch;
}
void Input::SetMultiTouchEnabled(bool enabled) {
    S().multiTouch = enabled;
}

bool Input::GetKey(Key key) {
    return KeyIndex(key) != 0 && S().held[KeyIndex(key)];
}
bool Input::GetKeyDown(Key key) {
    return KeyIndex(key) != 0 && S().down[KeyIndex(key)];
}
bool Input::GetKeyUp(Key key) {
    return KeyIndex(key) != 0 && S().up[KeyIndex(key)];
}

int Input::ScreenWidth() {
    return S().width;
}
int Input::ScreenHeight() {
    return S().height;
}
float Input::Dpi() {
    const float dpi = S().dpi;
    return std::isfinite(dpi) && dpi > 0.f ? dpi : DefaultDpi;
}
Rect Input::SafeArea() {
    return S().safeArea;
}

void Input::BeginFrame() {
    Retire();
    State& s = S();
    s.retired = false;
    while (!s.pending.empty()) {
        // Stopping at the first refused event keeps the order across fingers and keys. With touch
        // down, touch up and key down queued together, the first frame shows only the touch down,
        // and the next applies the other two.
        if (!Apply(s.pending.front())) break;
        s.pending.pop_front();
    }
    // Remembered so that PointerPosition still has the last place after the finger has left the
    // list.
    if (const Touch* t = Primary()) s.pointerPosition = t->position;
}

void Input::EndFrame() {
    Retire();
}

void Input::Push(const InputEvent& event) {
    // An empty tap lets everything through; an event the tap holds back never reaches the queue.
    if (S().tap && !S().tap(event)) return;
    S().pending.push_back(event);
}

void Input::SetPushTap(PushTap tap) {
    S().tap = std::move(tap);
}

void Input::Inject(const InputEvent& event) {
    S().pending.push_back(event);
}

void Input::SetScreen(int width, int height, float dpi) {
    State& s = S();
    s.width = std::max(width, 1);
    s.height = std::max(height, 1);
    s.dpi = dpi;
    // Call SetSafeArea after this, since any earlier area is replaced by the full screen.
    s.safeArea = Rect(0.f, 0.f, float(s.width), float(s.height));
}

void Input::SetSafeArea(const Rect& area) {
    State& s = S();
    s.safeArea = area.Intersection(Rect(0.f, 0.f, float(s.width), float(s.height)));
}

bool Input::IsSystemCursorVisible() {
    return S().systemCursorVisible;
}

void Input::SetSystemCursorVisible(bool visible) {
    S().systemCursorVisible = visible;
}

void Input::Reset() {
    // Replacing the whole state also drops events still waiting in the queue and removes the tap.
    S() = State{};
}

}  // namespace engine
