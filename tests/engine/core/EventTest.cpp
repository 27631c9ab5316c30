/*
 * Covers the two ways to listen to an Event. A plain handler lives as long as the Subscription its
 * caller holds, while a handler bound to a component lives as long as that component and needs
 * nothing held. The tests change the handler list or destroy subscribers in the middle of a raise,
 * and check who is still called and which entries remain.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

using engine::Event;
using engine::Subscription;

namespace {

// Counts the raises it hears; can destroy its own object from inside a handler.
class Listener final : public engine::Component {
public:
    int heard = 0;
    bool destroySelfOnHear = false;
    void Hear(int) {
        ++heard;
        if (destroySelfOnHear) scene().Destroy(&gameObject());
    }
};

}  // namespace

TEST(EventTest, Raise_UsesSnapshot_AddedNotCalledRemovedStillCalled) {
    Event<int> event;
    std::vector<int> calls;
    // Both are declared before the first handler, which captures them by reference and changes
    // them while the event is being raised.
    Subscription second;
    Subscription added;
    const Subscription first = event.Subscribe([&](int v) {
        calls.push_back(v * 10 + 1);
        added = event.Subscribe([&](int w) { calls.push_back(w * 10 + 9); });
        second.Reset();
    });
    second = event.Subscribe([&](int v) { calls.push_back(v * 10 + 2); });
    event.Raise(1);
    EXPECT_EQ(calls, (std::vector<int>{11, 12})) << "removed during the raise still runs, added does not";
    calls.clear();
    event.Raise(2);
    // The first handler replaces the added one again, but the snapshot of this raise still holds
    // the earlier copy, so 29 appears once. The second handler was removed in the first raise, so
    // there is no 22.
    EXPECT_EQ(calls, (std::vector<int>{21, 29}));
}

TEST(EventTest, SubscriptionOrderAndClear) {
    Event<> event;
    std::vector<int> order;
    std::vector<Subscription> subscriptions;
    // The subscriptions are kept in the vector because a handler ends with its Subscription, and
    // each handler copies its own index.
    for (int i = 0; i < 4; ++i) subscriptions.push_back(event.Subscribe([&order, i] { order.push_back(i); }));
    event.Raise();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
    // Removes the handlers although their Subscription objects are still alive.
    event.Clear();
    event.Raise();
    EXPECT_EQ(order.size(), 4u);
}

TEST(EventTest, Subscription_EndsWithItsHolder_MovesAndOutlivesTheEvent) {
    auto event = std::make_unique<Event<>>();
    int calls = 0;
    // The optional lets the test end the holder's life at a chosen moment.
    std::optional<Subscription> held = event->Subscribe([&] { ++calls; });
    Subscription moved = std::move(*held);
    held.reset();  // the moved-from shell owns nothing
    event->Raise();
    EXPECT_EQ(calls, 1) << "a moved subscription keeps its handler";

    moved = event->Subscribe([&] { calls += 10; });  // assigning replaces the old handler
    event->Raise();
    EXPECT_EQ(calls, 11);
    EXPECT_EQ(event->Count(), 1u);

    {
        const Subscription scoped = event->Subscribe([&] { calls += 100; });
    }
    event->Raise();
    EXPECT_EQ(calls, 21) << "a subscription that went out of scope is not called";

    event.reset();
    EXPECT_FALSE(moved.Active());
    moved.Reset();  // the event went first: nothing to do, nothing to touch
}

TEST(EventTest, CopiedEvent_StartsWithoutHandlers) {
    Event<> original;
    int calls = 0;
    const Subscription sub = original.Subscribe([&] { ++calls; });
    Event<> copy = original;
    copy.Raise();
    EXPECT_EQ(calls, 0) << "handlers belong to the object that subscribed to this event";
}

class BoundEventTest : public ::testing::Test {
protected:
    Listener* MakeListener(const char* name) {
        return scene.CreateGameObject(name)->AddComponent<Listener>();
    }
    engine::Scene scene;
    Event<int> event;
};

TEST_F(BoundEventTest, DestroyedSubscriber_IsNeverCalled_AndItsEntryGoes) {
    Listener* kept = MakeListener("kept");
    Listener* gone = MakeListener("gone");
    // The returned value is not kept, because the component's own life decides how long the
    // handler stays.
    event.Subscribe(kept, &Listener::Hear);
    event.Subscribe(gone, &Listener::Hear);
    event.Subscribe(gone, [gone](int) { gone->heard += 100; });

    scene.Destroy(&gone->gameObject());  // marked now, freed at the end of the frame
    event.Raise(1);
    EXPECT_EQ(kept->heard, 1);
    EXPECT_EQ(gone->heard, 0) << "a subscriber marked for destruction is not called";
    // Both entries of the destroyed subscriber go, the member function and the lambda, which takes
    // the count from three to one.
    EXPECT_EQ(event.Count(), 1u) << "dead entries are dropped at the raise";

    scene.DestroyImmediate(&gone->gameObject());  // its memory goes
    event.Raise(2);
    EXPECT_EQ(kept->heard, 2);
}

TEST_F(BoundEventTest, SubscriberDestroyingItselfInsideTheHandler_StopsHearing) {
    Listener* first = MakeListener("first");
    Listener* second = MakeListener("second");
    first->destroySelfOnHear = true;
    event.Subscribe(first, &Listener::Hear);
    event.Subscribe(second, &Listener::Hear);

    event.Raise(1);
    EXPECT_EQ(first->heard, 1);
    EXPECT_EQ(second->heard, 1) << "the rest of the raise goes on";
    event.Raise(2);
    // Reading the object is still possible here, since Destroy only marks it and no frame has
    // ended.
    EXPECT_EQ(first->heard, 1) << "destroyed in its own handler: never called again";
    EXPECT_EQ(second->heard, 2);
}

TEST_F(BoundEventTest, HandlerDestroyingAnotherSubscriberLaterInTheList_SkipsIt) {
    Listener* killer = MakeListener("killer");
    Listener* victim = MakeListener("victim");
    // The handle gives null once its object is destroyed, so the second raise does not destroy the
    // victim twice. The raise itself must check each subscriber just before calling it, not only
    // at the start.
    event.Subscribe(killer, [this, victim = engine::Handle<Listener>(victim)](int) {
        if (Listener* alive = victim.Get()) scene.DestroyImmediate(&alive->gameObject());
    });
    event.Subscribe(victim, &Listener::Hear);
    event.Raise(1);  // the victim's memory is gone before its turn: the sanitizer build proves no touch
    event.Raise(2);
    EXPECT_EQ(event.Count(), 1u);
    // The killer listens with the lambda and not with Hear, so its counter stays at zero.
    EXPECT_EQ(killer->heard, 0);
}
