/*
 * Tests the life cycle of scene objects, components and systems. Components that journal their
 * hooks are attached to objects, frames are run by advancing the clock and then ticking the scene,
 * and the journal is compared with the exact expected order. Covered are deferred and immediate
 * destruction, creation batches, activation, the order of the update phases, fixed steps, lookups
 * and transform parenting. The closing tests check that systems belong to one scene and that one
 * made in the middle of a phase waits for a later one.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "support/ExpectCheckFails.h"

using namespace engine;

namespace {

// Records its hooks into a shared journal as "<tag>.<hook>".
class Recorder : public Component {
public:
    Recorder(std::vector<std::string>* j, std::string t, int o) : journal(j), tag(std::move(t)), order(o) {}
    // Not owned, and it must outlive the component, because teardown may still write to it. Null
    // turns recording off.
    std::vector<std::string>* journal;
    std::string tag;
    int order;
    // Lower values update earlier; equal values fall back to creation order.
    int ExecutionOrder() const override { return order; }

protected:
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void OnDisable() override { Log("OnDisable"); }
    void Start() override { Log("Start"); }
    void Update() override { Log("Update"); }
    void OnDestroy() override { Log("OnDestroy"); }

private:
    void Log(const char* hook) {
        if (journal) journal->push_back(tag + "." + hook);
    }
};

class SceneTest : public ::testing::Test {
public:
    // The clock is shared by the whole process, so time left over from an earlier test has to be
    // cleared first.
    void SetUp() override { Time::Reset(); }
    // Runs one frame of a sixtieth of a second. The clock moves before the tick so that the scene
    // works with the new time, and the step is fixed, so results do not depend on how fast the
    // machine is.
    void Frame() {
        Time::Advance(1.f / 60.f);
        scene.Tick();
    }
    // On an active object outside a creation batch, Awake and OnEnable run inside this call, so
    // the journal already holds both when it returns.
    Recorder* AddRecorder(GameObject* go, std::string tag, int order = 0) {
        return go->AddComponent<Recorder>(&journal, std::move(tag), order);
    }
    std::vector<std::string> journal;  // outlives the scene, whose teardown still writes to it
    Scene scene;
};

TEST_F(SceneTest, DeferredDestroy_ObjectReadableUntilFrameEnd_HandleEmptyAfter) {
    GameObject* go = scene.CreateGameObject("Doomed");
    GameObject* child = scene.CreateGameObject("Child", &go->transform());
    Handle<GameObject> handle(go);
    Handle<GameObject> childHandle(child);
    // Destroy only marks the object and queues it. Until the flush the handle still resolves,
    // while Alive already reports false.
    scene.Destroy(go);
    scene.Destroy(go);  // twice is harmless
    ASSERT_TRUE(handle);
    EXPECT_TRUE(handle->IsDestroyed());
    EXPECT_FALSE(handle.Alive());
    EXPECT_EQ(child->transform().Parent(), &go->transform()) << "parent must stay readable until frame end";
    // Frees the object and its child, so the raw pointers dangle from here on and only the handles
    // may be asked.
    scene.FlushDestroyed();
    EXPECT_FALSE(handle) << "handle must read empty once the frame has ended";
    EXPECT_FALSE(childHandle) << "children go with their parent";
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST_F(SceneTest, ObjectFreedAtOnceAfterItWasQueuedLeavesTheQueue) {
    GameObject* doomed = scene.CreateGameObject("Doomed");
    AddRecorder(doomed, "doomed");
    scene.Destroy(doomed);
    // Frees the object while it is still queued, so its entry has to leave the queue as well.
    scene.DestroyImmediate(doomed);
    // Often made in the freed object's memory: the queue must not take it for the old one.
    GameObject* next = scene.CreateGameObject("Next");
    Handle<GameObject> nextHandle(next);
    // The immediate destruction has already run its hooks, so anything recorded after this comes
    // from the flush.
    journal.clear();
    scene.FlushDestroyed();
    EXPECT_TRUE(nextHandle);
    EXPECT_FALSE(next->IsDestroyed());
    EXPECT_EQ(scene.ObjectCount(), 1u);
    EXPECT_TRUE(journal.empty()) << "no hook runs twice";
}

TEST_F(SceneTest, StartRunsNextFrameBeforeFirstUpdate_AndAwakeAtCreation) {
    GameObject* go = scene.CreateGameObject("A");
    AddRecorder(go, "a");
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    // Start waits for the first tick and is followed by Update within that same tick.
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update"}));
}

TEST_F(SceneTest, CreationBatch_RunsEveryAwakeBeforeAnyStartOrEnable) {
    // An open batch holds hooks back. Closing it runs Awake on all the new components and then
    // OnEnable, so an OnEnable can count on its neighbours being awake. Start is left to the next
    // tick.
    scene.BeginCreationBatch();
    GameObject* a = scene.CreateGameObject("A");
    AddRecorder(a, "a");
    GameObject* b = scene.CreateGameObject("B", &a->transform());
    AddRecorder(b, "b");
    EXPECT_TRUE(journal.empty()) << "no hook may run while the batch is open";
    scene.EndCreationBatch();
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "b.Awake", "a.OnEnable", "b.OnEnable", "a.Start",
                                                 "b.Start", "a.Update", "b.Update"}));
}

TEST_F(SceneTest, CreationBatch_AnEndWithoutABeginIsABrokenInvariant) {
    EXPECT_CHECK_FAILS(scene.EndCreationBatch(), "batchDepth_ > 0");
    // Where a failed check aborts, execution cannot carry on past the call, so the rest applies
    // only to builds in which it returns.
    if (engine::ChecksAbort) return;
    // If the refused call had left the batch depth changed, these hooks could be held back as they
    // are in an open batch.
    AddRecorder(scene.CreateGameObject("after"), "after");
    EXPECT_EQ(journal, (std::vector<std::string>{"after.Awake", "after.OnEnable"}))
        << "the scene is not left inside a batch";
}

TEST_F(SceneTest, UpdateOrder_ByExecutionOrderThenCreation) {
    // Created out of order on purpose: the order values -5, 0 and 10 decide first, and the two
    // zeros keep their creation order.
    AddRecorder(scene.CreateGameObject("late"), "late", 10);
    AddRecorder(scene.CreateGameObject("first"), "first", -5);
    AddRecorder(scene.CreateGameObject("second"), "second", 0);
    AddRecorder(scene.CreateGameObject("third"), "third", 0);
    Frame();
    // Drops the first frame, which also holds the Awake, OnEnable and Start entries, to leave only
    // updates for the comparison.
    journal.clear();
    Frame();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"first.Update", "second.Update", "third.Update", "late.Update"}));
}

// Overrides only the hooks its kind names, and journals them as "<tag>.<hook>".
template <bool Fixed, bool Normal, bool Late>
class PhaseRecorder : public Component {
public:
    PhaseRecorder(std::vector<std::string>* j, std::string t, int o)
        : journal(j), tag(std::move(t)), order(o) {}
    std::vector<std::string>* journal;
    std::string tag;
    int order;
    // Destroyed by this component's next Update, whatever its kind. Null means nothing to destroy.
    Component* destroyInUpdate = nullptr;
    int ExecutionOrder() const override { return order; }

protected:
    // The template declares all three phase hooks for every kind, so a kind that should not take
    // part calls the base version, as a component without that hook would.
    void FixedUpdate() override {
        if constexpr (Fixed)
            journal->push_back(tag + ".Fixed");
        else
            Component::FixedUpdate();
    }
    void Update() override {
        // The pointer is cleared before the destruction, so a later frame does not reach for the
        // freed component.
        if (destroyInUpdate) scene().DestroyImmediate(std::exchange(destroyInUpdate, nullptr));
        if constexpr (Normal)
            journal->push_back(tag + ".Update");
        else
            Component::Update();
    }
    void LateUpdate() override {
        if constexpr (Late)
            journal->push_back(tag + ".Late");
        else
            Component::LateUpdate();
    }
};

// Each phase calls the components that override its hook, in execution order then creation order,
// whatever the others override; one destroyed in the middle of a frame misses its later phases.
TEST_F(SceneTest, EachUpdatePhaseCallsItsOwnOverridersInOrder) {
    using All = PhaseRecorder<true, true, true>;
    using UpdateOnly = PhaseRecorder<false, true, false>;
    using LateOnly = PhaseRecorder<false, false, true>;
    using FixedOnly = PhaseRecorder<true, false, false>;
    // The order values deliberately disagree with the creation order: the late one is made fourth
    // but has the lowest value, while the update and victim ones tie at 0 and are told apart by
    // creation alone.
    auto* killer = scene.CreateGameObject("k")->AddComponent<All>(&journal, "killer", -1);
    scene.CreateGameObject("u")->AddComponent<UpdateOnly>(&journal, "update", 0);
    auto* victim = scene.CreateGameObject("v")->AddComponent<All>(&journal, "victim", 0);
    scene.CreateGameObject("l")->AddComponent<LateOnly>(&journal, "late", -2);
    scene.CreateGameObject("f")->AddComponent<FixedOnly>(&journal, "fixed", 3);
    scene.CreateGameObject("a")->AddComponent<All>(&journal, "all", 1);
    // Frames of one fixed step each.
    const auto frame = [&] {
        // Fixed steps come 50 to the second, so 0.02 seconds makes one per frame.
        Time::Advance(0.02f);
        scene.Tick();
    };
    frame();
    frame();
    journal.clear();
    frame();
    const std::vector<std::string> steady{"killer.Fixed",  "victim.Fixed",  "all.Fixed",     "fixed.Fixed",
                                          "killer.Update", "update.Update", "victim.Update", "all.Update",
                                          "late.Late",     "killer.Late",   "victim.Late",   "all.Late"};
    EXPECT_EQ(journal, steady);

    // The killer has order -1 and updates before the victim. By then the victim has had its
    // FixedUpdate for the frame, so only its Update and LateUpdate go missing.
    killer->destroyInUpdate = victim;
    journal.clear();
    frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"killer.Fixed", "victim.Fixed", "all.Fixed", "fixed.Fixed",
                                                 "killer.Update", "update.Update", "all.Update", "late.Late",
                                                 "killer.Late", "all.Late"}));
    journal.clear();
    frame();
    // The gap must not disturb the others: the next frame is the steady list with only the
    // victim's entries taken out.
    std::vector<std::string> withoutVictim = steady;
    std::erase_if(withoutVictim, [](const std::string& s) { return s.starts_with("victim."); });
    EXPECT_EQ(journal, withoutVictim);
}

TEST_F(SceneTest, ObjectCreatedDuringUpdate_FirstUpdatesNextFrame) {
    class Spawner : public Component {
    public:
        // Gives the local class access to the fixture, whose AddRecorder ties the new component to
        // the shared journal.
        SceneTest* test = nullptr;
        bool spawned = false;

    protected:
        void Update() override {
            // Spawns a single time; otherwise each frame would add another recorder and the
            // expected journal would not hold.
            if (spawned) return;
            spawned = true;
            test->AddRecorder(scene().CreateGameObject("spawned"), "s");
        }
    };
    auto* spawner = scene.CreateGameObject("spawner")->AddComponent<Spawner>();
    spawner->test = this;
    Frame();
    // Creation runs Awake and OnEnable at once even in the middle of an update, but Start and
    // Update stay out of the frame under way.
    EXPECT_EQ(journal, (std::vector<std::string>{"s.Awake", "s.OnEnable"}));
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"s.Awake", "s.OnEnable", "s.Start", "s.Update"}));
}

TEST_F(SceneTest, Deactivation_PropagatesToChildrenAndSkipsUpdates) {
    GameObject* parent = scene.CreateGameObject("P");
    GameObject* child = scene.CreateGameObject("C", &parent->transform());
    AddRecorder(child, "c");
    Frame();
    journal.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    // The child's own flag is untouched, which is how it comes back by itself when the parent is
    // switched on again.
    EXPECT_TRUE(child->ActiveSelf());
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"c.OnDisable"}));
    parent->SetActive(true);
    Frame();
    // Start is missing because it runs once in a component's life; switching back on brings only
    // OnEnable and the updates.
    EXPECT_EQ(journal, (std::vector<std::string>{"c.OnDisable", "c.OnEnable", "c.Update"}));
}

TEST_F(SceneTest, InactiveObject_AwakesOnFirstActivation) {
    GameObject* go = scene.CreateGameObject("Dormant");
    // Switched off before the component is added, so that even Awake is held back. The first
    // activation then runs Awake and OnEnable straight away, without waiting for a tick.
    go->SetActive(false);
    AddRecorder(go, "d");
    EXPECT_TRUE(journal.empty());
    go->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"d.Awake", "d.OnEnable"}));
}

// Components of inactive objects wait outside the frame's lists; once enabled, in whatever order,
// they start and update in creation order, and one switched off again before its Start waits on.
TEST_F(SceneTest, DormantComponentsStartInCreationOrderWhateverOrderTheyAreEnabledIn) {
    GameObject* a = scene.CreateGameObject("A");
    GameObject* b = scene.CreateGameObject("B");
    GameObject* c = scene.CreateGameObject("C");
    for (GameObject* go : {a, b, c}) go->SetActive(false);
    AddRecorder(a, "a");
    AddRecorder(b, "b");
    AddRecorder(c, "c");
    Frame();
    EXPECT_TRUE(journal.empty());
    c->SetActive(true);
    b->SetActive(true);
    a->SetActive(true);
    // Switched off after OnEnable but before its Start, so it must drop out of the coming frame
    // and keep its Start for later.
    c->SetActive(false);
    journal.clear();
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update"}));
    c->SetActive(true);
    journal.clear();
    Frame();
    // The third component starts before the others update, since pending Starts run ahead of the
    // updates. It then updates last, by its creation order and not by when it was enabled.
    EXPECT_EQ(journal, (std::vector<std::string>{"c.Start", "a.Update", "b.Update", "c.Update"}));
}

TEST_F(SceneTest, DestroyRunsDisableThenDestroyHooks) {
    GameObject* go = scene.CreateGameObject("X");
    AddRecorder(go, "x");
    Frame();
    journal.clear();
    scene.Destroy(go);
    Frame();
    // The tick flushes the queue at its end. There is no Update entry, because an object already
    // marked as destroyed is skipped during the frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"x.OnDisable", "x.OnDestroy"}));
}

// Destroying components before their Start leaves holes in the scene's lists; the survivors must
// still start and update once each, in order, and nothing freed may be touched.
TEST_F(SceneTest, UnstartedComponentsDestroyedBeforeFirstFrame_SurvivorsStartAndUpdateInOrder) {
    std::vector<GameObject*> objects;
    for (const char* tag : {"a", "b", "c", "d", "e"}) {
        objects.push_back(scene.CreateGameObject(tag));
        AddRecorder(objects.back(), tag);
    }
    // Three ways to go before the first Start: a whole object freed at once, a single component
    // freed while its object stays, and an object queued until the end of the frame.
    scene.DestroyImmediate(objects[1]);
    scene.DestroyImmediate(objects[3]->GetComponent<Recorder>());
    scene.Destroy(objects[4]);
    journal.clear();
    Frame();
    // The queued object gets neither Start nor Update, only its closing hooks after the survivors
    // have updated.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Start", "c.Start", "a.Update", "c.Update", "e.OnDisable",
                                                 "e.OnDestroy"}));
    journal.clear();
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Update", "c.Update"}));
}

TEST_F(SceneTest, DeferredDestroyOfSeveralObjects_OthersKeepTheirOrderAmongRootsAndChildren) {
    std::vector<GameObject*> roots;
    for (const char* name : {"a", "b", "c", "d", "e"}) roots.push_back(scene.CreateGameObject(name));
    GameObject* c = roots[2];
    GameObject* keptChild = scene.CreateGameObject("kept", &c->transform());
    GameObject* doomedChild = scene.CreateGameObject("doomed", &c->transform());
    GameObject* grandchild = scene.CreateGameObject("grandchild", &roots[3]->transform());
    scene.Destroy(doomedChild);
    scene.Destroy(grandchild);  // queued before its parent
    scene.Destroy(roots[3]);
    scene.Destroy(roots[1]);
    scene.FlushDestroyed();
    std::vector<std::string> names;
    for (Transform* root : scene.Roots()) names.push_back(root->gameObject().Name());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "c", "e"}));
    ASSERT_EQ(c->transform().ChildCount(), 1u);
    EXPECT_EQ(c->transform().GetChild(0), &keptChild->transform());
    // Eight objects were made and four are gone: two roots, the doomed child and the grandchild.
    // The grandchild was queued itself and also falls with its parent, yet it must be removed only
    // once.
    EXPECT_EQ(scene.ObjectCount(), 4u);
}

TEST_F(SceneTest, ComponentDestroyedInsideCreationBatch_OthersStillAwakeWhenItCloses) {
    scene.BeginCreationBatch();
    GameObject* a = scene.CreateGameObject("A");
    AddRecorder(a, "a");
    GameObject* b = scene.CreateGameObject("B", &a->transform());
    // Destroyed before its Awake was due, so it gets no hook at all, not even OnDestroy.
    scene.DestroyImmediate(AddRecorder(b, "b"));
    AddRecorder(scene.CreateGameObject("C"), "c");
    scene.EndCreationBatch();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "c.Awake", "a.OnEnable", "c.OnEnable"}));
}

TEST_F(SceneTest, StartThatDestroysALaterUnstartedComponent_ItNeverStarts) {
    class Destroyer : public Component {
    public:
        GameObject* victim = nullptr;

    protected:
        // Runs while the scene is going through the pending Starts, so the victim's entry
        // disappears from the list being walked.
        void Start() override { scene().DestroyImmediate(victim); }
    };
    auto* destroyer = scene.CreateGameObject("destroyer")->AddComponent<Destroyer>();
    destroyer->victim = scene.CreateGameObject("victim");
    AddRecorder(destroyer->victim, "v");
    AddRecorder(scene.CreateGameObject("after"), "after");
    journal.clear();
    Frame();
    // The victim was already awake and enabled, so it gets both closing hooks but no Start. The
    // component after it must not be skipped because of the gap.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"v.OnDisable", "v.OnDestroy", "after.Start", "after.Update"}));
}

TEST_F(SceneTest, ComponentLookup_SelfParentsChildren) {
    GameObject* root = scene.CreateGameObject("Root");
    GameObject* mid = scene.CreateGameObject("Mid", &root->transform());
    GameObject* leafA = scene.CreateGameObject("LeafA", &mid->transform());
    GameObject* leafB = scene.CreateGameObject("LeafB", &mid->transform());
    auto* top = AddRecorder(root, "root");
    auto* a = AddRecorder(leafA, "a");
    auto* b = AddRecorder(leafB, "b");
    // The upward search begins at the object itself: the leaf finds its own recorder, while the
    // middle object has none and gets the one of the root.
    EXPECT_EQ(leafB->GetComponentInParent<Recorder>(), b);
    EXPECT_EQ(mid->GetComponentInParent<Recorder>(), top);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(), (std::vector<Recorder*>{top, a, b}));
    leafA->SetActive(false);
    // Inactive objects are left out unless the call asks for them by passing true.
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(), (std::vector<Recorder*>{top, b}));
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 3u);
    EXPECT_EQ(scene.Find("Root/Mid/LeafB"), leafB);
}

TEST_F(SceneTest, Transform_WorldPoseFollowsParentAndSetParentKeepsWorld) {
    GameObject* parent = scene.CreateGameObject("P");
    GameObject* child = scene.CreateGameObject("C");
    parent->transform().SetPosition({10.f, 0.f, 0.f});
    parent->transform().SetRotation(math::Euler(0.f, 90.f, 0.f));
    child->transform().SetPosition({10.f, 0.f, 5.f});
    // Passing true keeps the world pose, so the local position is worked out anew from the
    // parent's pose.
    child->transform().SetParent(&parent->transform(), true);
    const Vec3 world = child->transform().Position();
    EXPECT_NEAR(world.x, 10.f, 1e-4f);
    EXPECT_NEAR(world.z, 5.f, 1e-4f);
    // Forward (z) turned 90 degrees about up points right (x), so the child sits at local -x.
    EXPECT_NEAR(child->transform().LocalPosition().x, -5.f, 1e-4f);
    // Moves the parent by -10 along x. The child follows with its local position unchanged, from
    // (10, 0, 5) to (0, 0, 5).
    parent->transform().SetPosition({0.f, 0.f, 0.f});
    EXPECT_NEAR(child->transform().Position().z, 5.f, 1e-4f);
    EXPECT_NEAR(child->transform().Position().x, 0.f, 1e-4f);
    // Anything cached from the child's world pose can compare versions, so the number has to
    // change even when only an ancestor was touched.
    const uint64_t before = child->transform().Version();
    parent->transform().SetLocalScale({2.f, 2.f, 2.f});
    EXPECT_NE(child->transform().Version(), before) << "a parent's change must reach the child's version";
}

TEST_F(SceneTest, Transform_RefusesCycles) {
    GameObject* a = scene.CreateGameObject("A");
    GameObject* b = scene.CreateGameObject("B", &a->transform());
    b->transform().SetParent(&a->transform());
    // This would put an object beneath its own child and close a loop. The call is refused and the
    // object stays a root.
    a->transform().SetParent(&b->transform());
    EXPECT_EQ(a->transform().Parent(), nullptr);
}

TEST_F(SceneTest, FixedSteps_FiftyPerSecondOfGameTime_NoneAtTimeScaleZero) {
    class Counter : public Component {
    public:
        int steps = 0;

    protected:
        void FixedUpdate() override { ++steps; }
    };
    auto* counter = scene.CreateGameObject("c")->AddComponent<Counter>();
    for (int i = 0; i < 60; ++i) Frame();
    // Sixty frames of a sixtieth make one second, which holds 50 steps of 0.02. Adding up floats
    // may push one step across the boundary, hence the tolerance of 1.
    EXPECT_NEAR(counter->steps, 50, 1);
    // Frames still run at scale zero, but game time stands still, so no further steps may come
    // due.
    Time::SetTimeScale(0.f);
    const int before = counter->steps;
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_EQ(counter->steps, before);
}

}  // namespace

namespace {

// A system whose hook makes another system, as the first tween started from a timer does.
class LateSystem : public SceneSystem {
public:
    explicit LateSystem(Scene& s) : SceneSystem(s) {}
    int updates = 0;
    void OnAfterUpdate() override { ++updates; }
};

class SpawningSystem : public SceneSystem {
public:
    explicit SpawningSystem(Scene& s) : SceneSystem(s) {}
    // Makes the other system on the first call and gets the existing one on later calls, so
    // repeating it every frame adds nothing.
    void OnAfterUpdate() override { scene().System<LateSystem>(); }
};

TEST(SceneSystemTest, SystemMadeDuringAPhaseJoinsFromTheNextPhase) {
    Time::Reset();
    Scene scene;
    scene.System<SpawningSystem>();
    Time::Advance(1.f / 60.f);
    scene.Tick();
    ASSERT_NE(scene.FindSystem<LateSystem>(), nullptr);
    // The new system was made inside the very phase it listens to, and it is not called until that
    // phase comes round in the next frame.
    EXPECT_EQ(scene.FindSystem<LateSystem>()->updates, 0);
    Time::Advance(1.f / 60.f);
    scene.Tick();
    EXPECT_EQ(scene.FindSystem<LateSystem>()->updates, 1);
}

TEST(SceneSystemTest, EachSceneMakesItsOwnSystems) {
    Scene first;
    Scene second;
    LateSystem& mine = first.System<LateSystem>();
    // Looking a system up does not create it, so the second scene has none until it asks through
    // System. Each scene then keeps its own instance and returns the same one on later calls.
    EXPECT_EQ(second.FindSystem<LateSystem>(), nullptr);
    EXPECT_NE(&second.System<LateSystem>(), &mine);
    EXPECT_EQ(&first.System<LateSystem>(), &mine);
    EXPECT_EQ(first.FindSystem<SpawningSystem>(), nullptr);
}

}  // namespace
