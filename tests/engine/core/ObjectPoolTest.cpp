/*
 * Exercises ObjectPool through a fixture whose callbacks append to an event journal, so the tests
 * can compare the exact order of create, get, release and destroy. Items move from created to
 * active to inactive and back, and the counts are checked along the way. The edge cases are a full
 * pool, a maximum of zero, a double release, a foreign item, clearing with items still out, and
 * prewarming. The last test holds unique pointers instead of raw ones, where the pool itself owns
 * the items.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ObjectPool.h"

namespace engine {
namespace {

struct Thing {
    int id;
    bool active = false;
};

// A pool of Thing* whose callbacks record what they were asked to do, like a pool of scene objects.
class ObjectPoolTest : public ::testing::Test {
protected:
    // The callbacks capture the fixture, so a pool made here must not be used after the fixture is
    // gone.
    ObjectPool<Thing*> MakePool(int maxSize, bool collectionCheck = true) {
        return ObjectPool<Thing*>(
            {.create =
                 [this] {
                     // The size is read before the push, so ids count up from 0 and a fresh id in
                     // the journal proves that a new item was made.
                     things.push_back(std::make_unique<Thing>(Thing{static_cast<int>(things.size())}));
                     events.push_back("create " + std::to_string(things.back()->id));
                     return things.back().get();
                 },
             .onGet =
                 [this](Thing*& t) {
                     t->active = true;
                     events.push_back("get " + std::to_string(t->id));
                 },
             .onRelease =
                 [this](Thing*& t) {
                     t->active = false;
                     events.push_back("release " + std::to_string(t->id));
                 },
             .onDestroy = [this](Thing*& t) { events.push_back("destroy " + std::to_string(t->id)); }},
            collectionCheck, 4, maxSize);
    }

    static void ExpectCounts(const ObjectPool<Thing*>& pool, int all, int active, int inactive) {
        EXPECT_EQ(pool.CountAll(), all);
        EXPECT_EQ(pool.CountActive(), active);
        EXPECT_EQ(pool.CountInactive(), inactive);
    }

    // Owns the things for the whole test. The destroy callback only writes to the journal, so a
    // pointer stays valid after the pool has given the item up.
    std::vector<std::unique_ptr<Thing>> things;
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

TEST_F(ObjectPoolTest, GetCreatesOnlyWhenEmptyAndReusesWhatWasReleased) {
    auto pool = MakePool(10);
    Thing* a = pool.Get();
    Thing* b = pool.Get();
    EXPECT_TRUE(a->active);
    ExpectCounts(pool, 2, 2, 0);
    pool.Release(a);
    EXPECT_FALSE(a->active);
    ExpectCounts(pool, 2, 1, 1);
    EXPECT_EQ(pool.Get(), a) << "a released item is handed out again";
    ExpectCounts(pool, 2, 2, 0);
    pool.Release(b);
    pool.Release(a);
    EXPECT_EQ(pool.Get(), a) << "the last released comes back first";
    EXPECT_EQ(events, (Events{"create 0", "get 0", "create 1", "get 1", "release 0", "get 0", "release 1",
                              "release 0", "get 0"}));
}

TEST_F(ObjectPoolTest, ItemsReleasedBeyondTheMaximumAreDestroyed) {
    auto pool = MakePool(2);
    std::vector<Thing*> out;
    for (int i = 0; i < 4; ++i) out.push_back(pool.Get());
    events.clear();
    for (Thing* t : out) pool.Release(t);
    ExpectCounts(pool, 2, 0, 2);
    // With room for two, the first two releases are kept. The third and fourth still run the
    // release callback before they are destroyed, and each destruction lowers the total, from 4 to
    // 2.
    EXPECT_EQ(events, (Events{"release 0", "release 1", "release 2", "destroy 2", "release 3", "destroy 3"}));
    events.clear();
    pool.Get();
    pool.Get();
    pool.Get();
    // The two kept items come back in reverse order of release. The pool is then empty, and the
    // next item gets id 4 because ids 0 to 3 have been used.
    EXPECT_EQ(events, (Events{"get 1", "get 0", "create 4", "get 4"}));
}

TEST_F(ObjectPoolTest, MaximumOfZeroKeepsNothing) {
    auto pool = MakePool(0);
    Thing* t = pool.Get();
    pool.Release(t);
    ExpectCounts(pool, 0, 0, 0);
    EXPECT_EQ(events.back(), "destroy 0");
}

TEST_F(ObjectPoolTest, SecondReleaseOfTheSameItemIsRefused) {
    auto pool = MakePool(10);
    Thing* a = pool.Get();
    pool.Get();
    pool.Release(a);
    // In a debug build the failing release runs in a child process, so an error it logs does not
    // reach this count. With NDEBUG the release runs here and adds one.
    const uint64_t errorsBefore = Log::ErrorCount();
    EXPECT_DEBUG_DEATH(pool.Release(a), "released twice");
    // Either way the pool is untouched here: the assert fired in a child, or the release was ignored.
    ExpectCounts(pool, 2, 1, 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "release 0"), 1);
#ifdef NDEBUG
    EXPECT_EQ(Log::ErrorCount(), errorsBefore + 1);
#else
    EXPECT_EQ(Log::ErrorCount(), errorsBefore);
#endif
    EXPECT_EQ(pool.Get(), a);
    ExpectCounts(pool, 2, 2, 0);
}

TEST_F(ObjectPoolTest, ReleaseOfAnItemThePoolNeverHandedOutIsReported) {
    auto pool = MakePool(10);
    Thing stranger{99};
    EXPECT_DEBUG_DEATH(pool.Release(&stranger), "did not hand out");
#ifdef NDEBUG
    ExpectCounts(pool, 1, 0, 1);  // adopted rather than lost
#else
    ExpectCounts(pool, 0, 0, 0);
#endif
}

TEST_F(ObjectPoolTest, ClearDestroysPooledItemsAndLetsOutstandingOnesReturn) {
    auto pool = MakePool(10);
    Thing* a = pool.Get();
    Thing* b = pool.Get();
    Thing* c = pool.Get();
    pool.Release(a);
    pool.Release(b);
    events.clear();
    pool.Clear();
    EXPECT_EQ(events, (Events{"destroy 0", "destroy 1"}));
    // Clear touches only the inactive items. The third one is still out, stays in the total, and
    // is pooled as usual when it returns.
    ExpectCounts(pool, 1, 1, 0);
    pool.Release(c);
    ExpectCounts(pool, 1, 0, 1);
    EXPECT_EQ(pool.Get(), c);
    events.clear();
    pool.Get();
    EXPECT_EQ(events, (Events{"create 3", "get 3"}));
}

TEST_F(ObjectPoolTest, DroppingThePoolRunsNoCallback) {
    {
        // The pool dies at the end of this block with one item still inside, so a destroy callback
        // run from its destructor would show up in the journal.
        auto pool = MakePool(10);
        pool.Release(pool.Get());
        events.clear();
    }
    EXPECT_TRUE(events.empty());
}

TEST_F(ObjectPoolTest, PrewarmFillsThePoolUpToItsMaximum) {
    auto pool = MakePool(3);
    // Asking for 5 stops at the maximum of 3. Each prewarmed item is created and then released
    // without a get, so it enters the pool in its released state.
    pool.Prewarm(5);
    ExpectCounts(pool, 3, 0, 3);
    EXPECT_EQ(events, (Events{"create 0", "release 0", "create 1", "release 1", "create 2", "release 2"}));
    events.clear();
    pool.Get();
    EXPECT_EQ(events, (Events{"get 2"}));
}

TEST(ObjectPoolOwningTest, PoolOfUniquePointersOwnsWhatItHolds) {
    int destroyed = 0;
    // The get and release callbacks are left out, so the pool has to work without them. The
    // destroy callback adds up the values: 7 means one item was destroyed, 14 would mean both.
    ObjectPool<std::unique_ptr<int>> pool({.create = [] { return std::make_unique<int>(7); },
                                           .onDestroy = [&](std::unique_ptr<int>& p) { destroyed += *p; }},
                                          true, 1, 1);
    std::unique_ptr<int> a = pool.Get();
    std::unique_ptr<int> b = pool.Get();
    // Taken before the move, which leaves the unique pointer null. It later shows that the very
    // same item comes back.
    int* raw = a.get();
    pool.Release(std::move(a));
    pool.Release(std::move(b));
    EXPECT_EQ(destroyed, 7) << "the one beyond the maximum is destroyed";
    EXPECT_EQ(pool.Get().get(), raw);
    // The item returned by the line above has died with its temporary pointer, but it was not
    // released to the pool, so the pool still counts it.
    EXPECT_EQ(pool.CountAll(), 1);
}

}  // namespace
}  // namespace engine
