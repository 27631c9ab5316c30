#pragma once
// Routes the pointer to the UI once per frame, right after input is gathered and before any update,
// so that game code sees this frame's IsPointerOverUI(). For each touch: the topmost raycast target
// under it (over every canvas, highest sorting order first) finds its receiver (the nearest object up
// the tree with a button, toggle or UIEventTarget, else the hit object itself), whose components get
// OnPointerDown, OnPointerDrag and OnPointerUp, and OnPointerClick when the release is over the same
// receiver. A press that hits no UI goes to the 3D world instead: a ray from the main camera through
// the world raycaster, and the hit collider's object gets the same hooks.
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ray.h"
#include "engine/core/SceneSystem.h"
#include "engine/input/Touch.h"

namespace engine {

class Canvas;
class Component;
class GameObject;
class Graphic;
class Selectable;
struct PointerEventData;

class UIEventSystem final : public SceneSystem {
public:
    struct WorldHit {
        GameObject* object = nullptr;
        Vec3 point{0.f};
    };
    // Finds the object a world ray hits first; false when it hits nothing.
    using WorldRaycaster = std::function<bool(const Ray&, WorldHit&)>;

    explicit UIEventSystem(Scene& scene);

    int SystemOrder() const override { return -1000; }
    void OnFrameStart() override { ProcessInput(); }

    // Lays out every canvas and routes this frame's touches from Input.
    void ProcessInput();
    // Routes the given pointer state (a test's, a bot's); `primaryPosition` is what IsPointerOverUI()
    // without an id reports on. Canvases route on their last layout.
    void Route(std::span<const Touch> touches, const Vec2& primaryPosition);

    // Whether the primary pointer (hovering or pressed) was over a raycast target this frame.
    bool IsPointerOverUI() const { return primaryOverUI_; }
    // The same for the touch with this finger id (false when there is none this frame).
    bool IsPointerOverUI(int pointerId) const;

    // The topmost raycast target under a screen point, or nullptr.
    Graphic* RaycastUI(const Vec2& screenPoint) const;
    // The object receiving the current press of a pointer (UI or 3D), or nullptr.
    GameObject* PressedObject(int pointerId) const;

    Selectable* Selected() const { return selected_.Get(); }
    void SetSelected(Selectable* selectable);

    // Layers whose solid colliders take presses (all but "Ignore Raycast"); triggers never do.
    uint32_t worldLayerMask = ~0u;
    // Replaces how presses reach the 3D world (the default casts into the scene's physics world).
    void SetWorldRaycaster(WorldRaycaster raycaster) { worldRaycaster_ = std::move(raycaster); }

    // Root canvases, topmost first.
    std::vector<Canvas*> SortedCanvases() const;
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    // Gives every canvas its overlay draw order: sorting order, ties by registration.
    void AssignOverlayOrders();

private:
    struct PointerState {
        int id = 0;
        Handle<GameObject> uiTarget;
        Handle<GameObject> worldTarget;
        Vec3 worldPoint{0.f};
        bool pressed = false;
        bool overUI = false;
        bool seen = false;
    };
    using Hook = void (Component::*)(const PointerEventData&);

    PointerState& StateFor(int id);
    void Press(PointerState& state, Graphic* hit, PointerEventData& data);
    void Release(PointerState& state, const Handle<Graphic>& hit, PointerEventData& data, bool click);
    GameObject* RaycastWorld(const Vec2& screenPoint, Vec3& point) const;
    static GameObject* ReceiverOf(Graphic& hit);
    static void Send(GameObject* target, Hook hook, const PointerEventData& data);

    // Brings sorted_ up to date.
    void SortCanvases() const;

    std::vector<Canvas*> canvases_;        // in registration order, the order they are laid out in
    mutable std::vector<Canvas*> sorted_;  // the same topmost first; emptied when the list changes
    // Kept between frames, so that routing allocates nothing.
    std::vector<Handle<Canvas>> laidOut_;
    std::vector<Touch> touches_;
    std::vector<PointerState> pointers_;
    Handle<Selectable> selected_;
    WorldRaycaster worldRaycaster_;
    uint64_t nextRegistration_ = 0;
    bool primaryOverUI_ = false;
};

}  // namespace engine
