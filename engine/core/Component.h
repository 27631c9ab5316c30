#pragma once
// A piece of behaviour or data attached to a GameObject, with the engine's lifecycle hooks.
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/PointerEventData.h"

namespace engine {

class GameObject;
class Transform;
class Scene;
class Collider;
struct Collision;

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Scene& scene() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool IsAwake() const { return awoken_; }
    bool HasStarted() const { return started_; }

    // Lower runs earlier in every update phase; ties go by creation order.
    virtual int ExecutionOrder() const { return 0; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    // Contact hooks, called by the physics world after each step.
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    // Pointer hooks, for UI elements and 3D colliders under the pointer.
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerDrag(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    // Application hooks.
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationQuit() {}

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    // A component that does not override an update hook drops out of that phase after its first call.
    virtual void Update() { wants_ &= ~PhaseBit(UpdatePhase); }
    virtual void LateUpdate() { wants_ &= ~PhaseBit(LateUpdatePhase); }
    virtual void FixedUpdate() { wants_ &= ~PhaseBit(FixedUpdatePhase); }
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class Scene;
    // The update phases; the scene keeps one list for each.
    enum Phase : uint8_t { FixedUpdatePhase, UpdatePhase, LateUpdatePhase, PhaseCount };
    static constexpr uint8_t PhaseBit(Phase phase) { return static_cast<uint8_t>(1u << phase); }

    GameObject* owner_ = nullptr;
    uint64_t sequence_ = 0;                               // creation order, for deterministic ties
    int order_ = 0;                                       // cached ExecutionOrder()
    std::array<int, PhaseCount> phaseSlots_{-1, -1, -1};  // index in each phase's update list
    int pendingSlot_ = -1;      // index in the scene's list of components waiting to join it
    int unstartedSlot_ = -1;    // index in the scene's list of components whose Start has not run
    uint64_t enabledTick_ = 0;  // scene tick in which it was last enabled
    uint8_t wants_ = PhaseBit(FixedUpdatePhase) | PhaseBit(UpdatePhase) | PhaseBit(LateUpdatePhase);
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
    bool inBatch_ = false;        // created inside an open creation batch
};

}  // namespace engine
