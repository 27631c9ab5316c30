#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

// Passes the physics contacts of its object on as events, so that a component elsewhere can follow
// the contacts of a child collider without a component of its own on that child.
class PhysicEventsListener final : public engine::Component {
public:
    engine::Event<engine::Collider&> TriggerEnter;
    engine::Event<engine::Collider&> TriggerStay;
    engine::Event<engine::Collider&> TriggerExit;
    engine::Event<const engine::Collision&> CollisionEnter;
    engine::Event<const engine::Collision&> CollisionStay;
    engine::Event<const engine::Collision&> CollisionExit;

protected:
    void OnTriggerEnter(engine::Collider& other) override { TriggerEnter.Raise(other); }
    void OnTriggerStay(engine::Collider& other) override { TriggerStay.Raise(other); }
    void OnTriggerExit(engine::Collider& other) override { TriggerExit.Raise(other); }
    void OnCollisionEnter(const engine::Collision& collision) override { CollisionEnter.Raise(collision); }
    void OnCollisionStay(const engine::Collision& collision) override { CollisionStay.Raise(collision); }
    void OnCollisionExit(const engine::Collision& collision) override { CollisionExit.Raise(collision); }
    // Subscribers are let go with the object, not left to hear from a listener that is gone.
    void OnDestroy() override;
};
