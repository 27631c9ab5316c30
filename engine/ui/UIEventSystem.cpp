/*
 * Routes touches to UI objects and, where no graphic is hit, to colliders in the world.
 * ProcessInput lays out the canvases, copies the touches and calls Route, which finds the graphic
 * under each touch and drives Press, drag and Release on a PointerState per finger. Press fixes
 * the target that later drag and up events go to, wherever the finger moves. Targets are held as
 * handles, because the handlers that Send calls may destroy objects. Canvases are kept in
 * registration order and sorted into a second list when needed.
 */
#include "engine/ui/UIEventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/PointerEventData.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEventTarget.h"

namespace engine {
namespace {

// Disabled components do not count, so a press passes to an ancestor that can take it.
bool IsReceiver(const GameObject& object) {
    for (const auto& c : object.Components()) {
        if (!c->Enabled()) continue;
        if (dynamic_cast<const Selectable*>(c.get()) || dynamic_cast<const UIEventTarget*>(c.get()))
            return true;
    }
    return false;
}

bool HasSelectable(const GameObject* object) {
    return object && object->GetComponent<Selectable>();
}

}  // namespace

UIEventSystem::UIEventSystem(Scene& scene) : SceneSystem(scene) {
    const int ignored = Layers::NameToLayer("Ignore Raycast");
    // A missing layer gives a negative number, which must not be used as a shift. Layer 2 would
    // clear the mask bit worth 4.
    if (ignored >= 0) worldLayerMask &= ~(1u << ignored);
    worldRaycaster_ = [this](const Ray& ray, WorldHit& out) {
        // Looked up on each call, so the physics system may be added after this one; the layer
        // mask is also read at call time.
        PhysicsWorld* physics = this->scene().FindSystem<PhysicsWorld>();
        RaycastHit hit;
        if (!physics ||
            !physics->Raycast(ray, hit, PhysicsWorld::Infinity, worldLayerMask, QueryTriggers::Ignore) ||
            !hit.collider)
            return false;
        out.object = &hit.collider->gameObject();
        out.point = hit.point;
        return true;
    };
}

void UIEventSystem::Register(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) != canvases_.end()) return;
    canvas.registration_ = ++nextRegistration_;
    canvases_.push_back(&canvas);
    // SortCanvases refills the list only when the sizes differ. Without this, removing one canvas
    // and adding another would leave the old pointer in it.
    sorted_.clear();
}

void UIEventSystem::Unregister(Canvas& canvas) {
    std::erase(canvases_, &canvas);
    sorted_.clear();
}

void UIEventSystem::SortCanvases() const {
    // Sorting orders are fields anyone may set, so the order is checked on every use; it is nearly
    // always still right, and then checking is all it costs.
    const auto topmostFirst = [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder > b->sortingOrder;
        // Registration numbers are unique, so among equal sorting orders the canvas registered
        // last is on top.
        return a->registration_ > b->registration_;
    };
    if (sorted_.size() != canvases_.size()) sorted_.assign(canvases_.begin(), canvases_.end());
    if (!std::is_sorted(sorted_.begin(), sorted_.end(), topmostFirst))
        std::sort(sorted_.begin(), sorted_.end(), topmostFirst);
}

std::vector<Canvas*> UIEventSystem::SortedCanvases() const {
    SortCanvases();
    std::vector<Canvas*> sorted;
    for (Canvas* c : sorted_)
        if (c->IsRootCanvas()) sorted.push_back(c);
    return sorted;
}

void UIEventSystem::AssignOverlayOrders() {
    SortCanvases();
    // Bottom first: equal sorting orders get consecutive overlay orders in registration order.
    int rank = 0;
    const Canvas* below = nullptr;
    for (auto it = sorted_.rbegin(); it != sorted_.rend(); ++it) {
        Canvas& c = **it;
        if (!c.IsRootCanvas()) continue;
        // Counts up within a run of equal sorting orders and restarts at 0 for the next.
        rank = below && below->sortingOrder == c.sortingOrder ? rank + 1 : 0;
        below = &c;
        // Clamped so that multiplying by 256 stays within an int. Sorting orders 0, 0 and 3 become
        // 0, 1 and 768, and order -1 at rank 255 gives -1, still below order 0.
        const int order = std::clamp(c.sortingOrder, -(1 << 22), 1 << 22);
        c.overlayOrder_ = order * 256 + std::min(rank, 255);
    }
}

Graphic* UIEventSystem::RaycastUI(const Vec2& screenPoint) const {
    SortCanvases();
    for (Canvas* canvas : sorted_)
        if (canvas->IsRootCanvas())
            if (Graphic* hit = canvas->Raycast(screenPoint)) return hit;
    return nullptr;
}

bool UIEventSystem::IsPointerOverUI(int pointerId) const {
    for (const PointerState& p : pointers_)
        if (p.id == pointerId) return p.overUI;
    return false;
}

// Null also when the pressed object has since been destroyed.
GameObject* UIEventSystem::PressedObject(int pointerId) const {
    for (const PointerState& p : pointers_) {
        if (p.id != pointerId || !p.pressed) continue;
        if (GameObject* ui = p.uiTarget.Get()) return ui;
        return p.worldTarget.Get();
    }
    return nullptr;
}

void UIEventSystem::SetSelected(Selectable* selectable) {
    Selectable* old = selected_.Get();
    if (old == selectable) return;
    // Changed before the flag calls, so code they run already finds the new selection.
    selected_ = selectable;
    if (old) old->SetSelectedFlag(false);
    if (selectable) selectable->SetSelectedFlag(true);
}

// Climbs from the graphic to the nearest object that takes events, so a press on a label inside a
// button goes to the button. The root canvas is the last object checked. With no receiver the
// graphic's own object is returned, which still keeps the press from reaching the world.
GameObject* UIEventSystem::ReceiverOf(Graphic& hit) {
    for (Transform* t = &hit.transform(); t; t = t->Parent()) {
        GameObject& object = t->gameObject();
        if (IsReceiver(object)) return &object;
        if (const Canvas* canvas = object.GetComponent<Canvas>(); canvas && canvas->IsRootCanvas()) break;
    }
    return &hit.gameObject();
}

void UIEventSystem::Send(GameObject* target, Hook hook, const PointerEventData& data) {
    if (!target) return;
    // Handlers may destroy or add components: call a snapshot, skipping what went away.
    std::vector<Handle<Component>> receivers;
    receivers.reserve(target->Components().size());
    for (const auto& c : target->Components()) receivers.emplace_back(c.get());
    for (const Handle<Component>& h : receivers) {
        Component* c = h.Get();
        // Checked right before each call, so a handler that disables a sibling component also
        // stops its event.
        if (c && !c->IsDestroyed() && c->IsActiveAndEnabled()) (c->*hook)(data);
    }
}

GameObject* UIEventSystem::RaycastWorld(const Vec2& screenPoint, Vec3& point) const {
    if (!worldRaycaster_) return nullptr;
    const Camera* camera = Camera::MainOf(scene());
    if (!camera) return nullptr;
    WorldHit hit;
    if (!worldRaycaster_(camera->ScreenPointToRay(screenPoint), hit) || !hit.object) return nullptr;
    // Written only on a hit; otherwise the caller's point is unchanged.
    point = hit.point;
    return hit.object;
}

UIEventSystem::PointerState& UIEventSystem::StateFor(int id) {
    for (PointerState& p : pointers_)
        if (p.id == id) return p;
    // Adding a state may move the others, so a returned reference holds only until the next call.
    pointers_.push_back(PointerState{id});
    return pointers_.back();
}

void UIEventSystem::Press(PointerState& state, Graphic* hit, PointerEventData& data) {
    state.pressed = true;
    state.uiTarget.Reset();
    state.worldTarget.Reset();
    if (hit) {
        GameObject* receiver = ReceiverOf(*hit);
        state.uiTarget = receiver;
        // Pressing UI without a Selectable drops the selection, as does pressing outside the UI
        // below.
        if (!HasSelectable(receiver)) SetSelected(nullptr);
        Send(receiver, &Component::OnPointerDown, data);
        return;
    }
    SetSelected(nullptr);
    // The hit point is stored in the state because drag and up events report it again.
    if (GameObject* object = RaycastWorld(data.position, state.worldPoint)) {
        state.worldTarget = object;
        data.worldPosition = state.worldPoint;
        Send(object, &Component::OnPointerDown, data);
    }
}

void UIEventSystem::Release(PointerState& state, const Handle<Graphic>& hit, PointerEventData& data,
                            bool click) {
    state.pressed = false;
    // Copies the targets and clears the state before any handler runs, so PressedObject no longer
    // reports this press while they do.
    const Handle<GameObject> ui = state.uiTarget;
    const Handle<GameObject> world = state.worldTarget;
    state.uiTarget.Reset();
    state.worldTarget.Reset();
    if (GameObject* target = ui.Get()) {
        Send(target, &Component::OnPointerUp, data);
        // The up handler may have changed the tree: look the receiver up again.
        if (click && hit.Alive() && ui.Alive() && ReceiverOf(*hit.Get()) == ui.Get())
            Send(ui.Get(), &Component::OnPointerClick, data);
    }
    if (GameObject* target = world.Get()) {
        data.worldPosition = state.worldPoint;
        Send(target, &Component::OnPointerUp, data);
        Vec3 point;
        // A click needs the release to land on the same object with no graphic in the way. It
        // carries the new hit point, while the up event above carries the pressed one.
        if (click && !hit && world.Alive() && RaycastWorld(data.position, point) == world.Get()) {
            data.worldPosition = point;
            Send(world.Get(), &Component::OnPointerClick, data);
        }
    }
}

void UIEventSystem::Route(std::span<const Touch> touches, const Vec2& primaryPosition) {
    for (PointerState& p : pointers_) p.seen = false;
    for (const Touch& touch : touches) {
        // Held as a handle, since Release checks after the up handler whether the graphic still
        // exists.
        const Handle<Graphic> hit = RaycastUI(touch.position);
        PointerState& state = StateFor(touch.fingerId);
        state.seen = true;
        state.overUI = hit != nullptr;
        PointerEventData data;
        data.pointerId = touch.fingerId;
        data.position = touch.position;
        data.delta = touch.deltaPosition;
        data.pressPosition = touch.pressPosition;
        switch (touch.phase) {
            case TouchPhase::Began:
                if (state.pressed) Release(state, nullptr, data, false);  // its end was never seen
                Press(state, hit.Get(), data);
                break;
            case TouchPhase::Moved:
                if (state.pressed && touch.deltaPosition != Vec2(0.f)) {
                    data.dragging = true;
                    // Stays at the point where the press hit the world; dragging casts no new ray.
                    data.worldPosition = state.worldPoint;
                    Send(state.uiTarget.Get() ? state.uiTarget.Get() : state.worldTarget.Get(),
                         &Component::OnPointerDrag, data);
                }
                break;
            case TouchPhase::Stationary:
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                // A canceled touch still sends the up event, so the target is not left pressed,
                // but never a click.
                if (state.pressed) Release(state, hit, data, touch.phase == TouchPhase::Ended);
                break;
        }
    }
    // A pointer that vanished without ending (input reset, lost focus) is released without a click.
    for (PointerState& p : pointers_) {
        if (p.seen || !p.pressed) continue;
        PointerEventData data;
        data.pointerId = p.id;
        Release(p, nullptr, data, false);
    }
    // Ended pointers were seen in this pass, so IsPointerOverUI can still answer for them until
    // the next one.
    std::erase_if(pointers_, [](const PointerState& p) { return !p.seen; });
    // Done after the handlers, so it reflects UI they opened or closed, and it works with no touch
    // at all.
    primaryOverUI_ = RaycastUI(primaryPosition) != nullptr;
}

void UIEventSystem::ProcessInput() {
    // Control transitions run game code, which may switch canvases off.
    laidOut_.assign(canvases_.begin(), canvases_.end());
    // Layout comes before routing, so hits are tested against current rectangles. Handles skip
    // canvases destroyed by an earlier one's update.
    for (const Handle<Canvas>& handle : laidOut_) {
        Canvas* canvas = handle.Get();
        if (!canvas) continue;
        // Set only around this call, so layouts run from elsewhere do not refresh the controls.
        canvas->refreshControls_ = true;
        canvas->UpdateLayout();
        canvas->refreshControls_ = false;
    }
    laidOut_.clear();
    // A negative count would turn into a huge size, so it is raised to 0.
    touches_.resize(size_t(std::max(Input::TouchCount(), 0)));
    for (size_t i = 0; i < touches_.size(); ++i) touches_[i] = Input::GetTouch(int(i));
    Route(touches_, Input::PointerPosition());
}

}  // namespace engine
