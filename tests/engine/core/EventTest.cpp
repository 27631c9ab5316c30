#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Event.h"

using engine::Event;
using engine::EventToken;

TEST(EventTest, Raise_UsesSnapshot_AddedNotCalledRemovedStillCalled) {
    Event<int> event;
    std::vector<int> calls;
    EventToken second = 0;
    event.Subscribe([&](int v) {
        calls.push_back(v * 10 + 1);
        event.Subscribe([&](int w) { calls.push_back(w * 10 + 9); });
        event.Unsubscribe(second);
    });
    second = event.Subscribe([&](int v) { calls.push_back(v * 10 + 2); });
    event.Raise(1);
    EXPECT_EQ(calls, (std::vector<int>{11, 12})) << "removed during the raise still runs, added does not";
    calls.clear();
    event.Raise(2);
    EXPECT_EQ(calls, (std::vector<int>{21, 29}));
}

TEST(EventTest, SubscriptionOrderAndClear) {
    Event<> event;
    std::vector<int> order;
    for (int i = 0; i < 4; ++i) event.Subscribe([&order, i] { order.push_back(i); });
    event.Raise();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
    event.Clear();
    event.Raise();
    EXPECT_EQ(order.size(), 4u);
}
