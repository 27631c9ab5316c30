/*
 * Drops a box under physics and checks that contacts on a trigger and on a floor reach the
 * subscribers of a listener component. Listen adds that component and turns its events into text
 * lines in the shared list heard, Faller makes the moving body, and Count tallies equal lines once
 * the world has stepped. Listening has to begin before the steps run, because contacts exist only
 * while the world advances.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "game/support/PhysicEventsListener.h"
#include "support/GameWorld.h"
#include "support/PhysicsBox.h"

namespace {

// A body falls through a trigger onto a floor; the listeners on both pass every contact on.
class PhysicEventsListenerTest : public ::testing::Test {
protected:
    support::GameWorld world;
    std::vector<std::string> heard;
    // Members are destroyed in reverse order, so these go first, while the list their callbacks
    // write to still exists.
    std::vector<engine::Subscription> subscriptions;

    PhysicEventsListener& Listen(engine::GameObject& object, const std::string& name) {
        auto* listener = object.AddComponent<PhysicEventsListener>();
        // The name is captured by value because the callbacks run long after Listen has returned.
        const auto note = [this, name](const char* what) { heard.push_back(name + " " + what); };
        subscriptions.push_back(
            listener->TriggerEnter.Subscribe([note](engine::Collider&) { note("TriggerEnter"); }));
        subscriptions.push_back(
            listener->TriggerExit.Subscribe([note](engine::Collider&) { note("TriggerExit"); }));
        subscriptions.push_back(
            listener->CollisionEnter.Subscribe([note](const engine::Collision&) { note("CollisionEnter"); }));
        return *listener;
    }
    engine::GameObject* Faller() {
        engine::GameObject* ball =
            support::AddBox(world.scene, "Ball", {0.f, 4.f, 0.f}, engine::Vec3(0.5f), 0, false);
        ball->AddComponent<engine::Rigidbody>();
        return ball;
    }
    size_t Count(const std::string& line) const {
        return static_cast<size_t>(std::count(heard.begin(), heard.end(), line));
    }
};

TEST_F(PhysicEventsListenerTest, PassesTriggerAndCollisionContactsOn) {
    engine::GameObject* trigger =
        support::AddBox(world.scene, "Trigger", {0.f, 2.f, 0.f}, {2.f, 0.5f, 2.f}, 0, true);
    engine::GameObject* floor =
        support::AddBox(world.scene, "Floor", {0.f, -0.5f, 0.f}, {10.f, 1.f, 10.f}, 0, false);
    Listen(*trigger, "trigger");
    Listen(*floor, "floor");
    Faller();
    world.Step(180);
    // Exactly one of each: a contact that lasts over many steps must not be reported again on
    // every step.
    EXPECT_EQ(Count("trigger TriggerEnter"), 1u);
    EXPECT_EQ(Count("trigger TriggerExit"), 1u);
    EXPECT_EQ(Count("floor CollisionEnter"), 1u);
}

TEST_F(PhysicEventsListenerTest, ADestroyedListenerLetsItsSubscribersGo) {
    engine::GameObject* floor =
        support::AddBox(world.scene, "Floor", {0.f, -0.5f, 0.f}, {10.f, 1.f, 10.f}, 0, false);
    PhysicEventsListener& listener = Listen(*floor, "floor");
    // Shows that a subscriber was really there, so the silence after the fall comes from the
    // destroyed listener.
    EXPECT_FALSE(listener.CollisionEnter.Empty());
    world.scene.DestroyImmediate(&listener);
    Faller();
    world.Step(180);
    EXPECT_TRUE(heard.empty());
    subscriptions.clear();  // ending a subscription to a listener that is gone is safe
}

}  // namespace
