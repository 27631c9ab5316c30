#pragma once
// A scene with a physics world, helpers to build small levels and a component that records contacts.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "support/PhysicsBox.h"

namespace physics_test {

using namespace engine;

// Writes "<Kind>:<other object>" for every contact hook, and runs `onEvent` after each.
class ContactLog : public Component {
public:
    std::vector<std::string> events;
    std::vector<Collision> collisions;  // the records of collision enters, contacts copied
    std::vector<std::vector<ContactPoint>> contactCopies;
    std::function<void(const std::string& kind)> onEvent;

    int Count(const std::string& kind) const {
        return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const std::string& e) {
            return e.compare(0, kind.size() + 1, kind + ":") == 0;
        }));
    }
    void OnTriggerEnter(Collider& c) override { Record("TriggerEnter", c); }
    void OnTriggerStay(Collider& c) override { Record("TriggerStay", c); }
    void OnTriggerExit(Collider& c) override { Record("TriggerExit", c); }
    void OnCollisionEnter(const Collision& c) override {
        contactCopies.emplace_back(c.contacts.begin(), c.contacts.end());
        collisions.push_back(c);
        Record("CollisionEnter", *c.collider);
    }
    void OnCollisionStay(const Collision& c) override { Record("CollisionStay", *c.collider); }
    void OnCollisionExit(const Collision& c) override { Record("CollisionExit", *c.collider); }

private:
    void Record(const std::string& kind, Collider& other) {
        events.push_back(kind + ":" + other.gameObject().Name());
        if (onEvent) onEvent(kind);
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() {
        Time::Reset();
        sink_ = Log::AddSink([this](LogLevel level, std::string_view message) {
            if (level == LogLevel::Error) errors.emplace_back(message);
        });
        Log::SetQuiet(true);
    }
    ~PhysicsTest() override {
        scene.Clear();
        Log::RemoveSink(sink_);
        Log::SetQuiet(false);
        Time::SetTimeScale(1.f);
    }

    PhysicsWorld& World() { return scene.System<PhysicsWorld>(); }
    // One frame of 1/50 s: exactly one physics step.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            Time::Advance(Time::FixedDeltaTime);
            scene.Tick();
        }
    }
    GameObject* Box(const std::string& name, const Vec3& position, const Vec3& size, int layer = 0,
                    bool trigger = false) {
        return support::AddBox(scene, name, position, size, layer, trigger);
    }
    Rigidbody* Body(GameObject* go, bool gravity = true, bool kinematic = false) {
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetUseGravity(gravity);
        rb->SetIsKinematic(kinematic);
        return rb;
    }
    // A ground slab whose top is at y = 0.
    GameObject* Ground(float size = 40.f) { return Box("Ground", {0.f, -0.5f, 0.f}, {size, 1.f, size}); }

    std::vector<std::string> errors;  // outlives the scene, whose teardown may still log
    Scene scene;

private:
    uint64_t sink_ = 0;
};

}  // namespace physics_test
