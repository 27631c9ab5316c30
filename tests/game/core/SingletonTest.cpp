/*
 * Checks how a singleton component registers itself, turns away duplicates and is created on
 * demand. Components are added to a small scene that the fixture makes the active one, and
 * counters on a test singleton show which instance woke and was updated. The active scene and the
 * registered instance are static, so the fixture sets the scene before each test and clears it
 * afterwards.
 */
#include <gtest/gtest.h>

#include "GameTestScene.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/core/Singleton.h"
#include "game/flow/GameManager.h"
#include "game/support/HapticManager.h"
#include "support/ExpectCheckFails.h"

namespace {

// The base takes the class itself as its template argument, so this type has an instance slot of
// its own, apart from GameManager and HapticManager.
class CountingSingleton final : public Singleton<CountingSingleton> {
public:
    int creations = 0;
    int updates = 0;

protected:
    // Counts wake-ups as the registered instance; a rejected duplicate stays at zero.
    void OnSingletonAwake() override { ++creations; }
    void Update() override { ++updates; }
};

class SingletonTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Registration lasts for the whole process, while SetUp runs before every test, hence the
        // static guard.
        static const bool registered = [] {
            engine::ClassRegistry::Instance().RegisterComponent<CountingSingleton>("CountingSingleton");
            return true;
        }();
        (void)registered;
        engine::Time::Reset();
        engine::Scene::SetActive(&scene);
    }
    void TearDown() override {
        // The scene is emptied while it is still the active one. The static pointer is reset
        // afterwards, because the scene it refers to is destroyed with the fixture.
        scene.Clear();
        engine::Scene::SetActive(nullptr);
    }
    void Step() {
        // Time moves before the tick, so components updated in this frame see the new time.
        engine::Time::Advance(1.f / 60.f);
        scene.Tick();
    }
    // Declared before the scene and so destroyed after it, which keeps the log available while the
    // scene is torn down.
    gametest::LogLines log;
    engine::Scene scene;
};

TEST_F(SingletonTest, ADuplicateRemovesItsOwnObjectAndLeavesTheFirstAlone) {
    auto* first = scene.CreateGameObject("First")->AddComponent<CountingSingleton>();
    engine::GameObject* secondObject = scene.CreateGameObject("Second");
    auto* second = secondObject->AddComponent<CountingSingleton>();
    EXPECT_TRUE(secondObject->IsDestroyed());
    // The pointer can still be read here, because the object is just marked as destroyed and stays
    // in the scene until the frame ends.
    EXPECT_EQ(second->creations, 0) << "a duplicate does nothing more";
    EXPECT_EQ(CountingSingleton::Instance(), first);
    EXPECT_EQ(first->creations, 1);

    // Taken before the step, so the count still includes the rejected object.
    const size_t objects = scene.ObjectCount();
    Step();
    EXPECT_EQ(scene.ObjectCount(), objects - 1) << "removed at the end of the frame";
    EXPECT_EQ(first->updates, 1);
    EXPECT_FALSE(first->gameObject().IsDestroyed());
}

TEST_F(SingletonTest, ADuplicateGameManagerRemovesItself) {
    // The same rule checked on a real manager, since a class with its own start-up code could
    // break it.
    GameManager* first = scene.CreateGameObject("GameManager")->AddComponent<GameManager>();
    engine::GameObject* copy = scene.CreateGameObject("Copy");
    copy->AddComponent<GameManager>();
    EXPECT_TRUE(copy->IsDestroyed());
    EXPECT_EQ(GameManager::Instance(), first);
}

TEST_F(SingletonTest, InstanceFindsOneInTheSceneOrMakesANamedObject) {
    // HasInstance just looks and creates nothing, whereas Instance makes the object on the next
    // line.
    EXPECT_FALSE(CountingSingleton::HasInstance());
    CountingSingleton* made = CountingSingleton::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().Name(), "CountingSingleton");
    EXPECT_EQ(made->creations, 1);
    EXPECT_EQ(CountingSingleton::Instance(), made) << "made once";

    // After this call `made` must not be used again; the checks that follow go through the static
    // functions.
    scene.DestroyImmediate(&made->gameObject());
    EXPECT_FALSE(CountingSingleton::HasInstance()) << "a destroyed instance reads as empty";
    HapticManager* haptics = HapticManager::Instance();
    ASSERT_NE(haptics, nullptr);
    EXPECT_EQ(haptics->gameObject().Name(), "HapticManager");
}

TEST_F(SingletonTest, AnAfterwardsCreatedComponentRegistersOnceTheFirstIsGone) {
    auto* first = scene.CreateGameObject("First")->AddComponent<CountingSingleton>();
    // Destroy marks the object and leaves removal to the end of the frame. No step follows, so the
    // old object is still in the scene when the next one registers.
    scene.Destroy(&first->gameObject());
    auto* next = scene.CreateGameObject("Next")->AddComponent<CountingSingleton>();
    EXPECT_FALSE(next->gameObject().IsDestroyed()) << "an instance marked for destruction does not count";
    EXPECT_EQ(CountingSingleton::Instance(), next);
}

TEST(SingletonWithoutScene, InstanceIsNullAndLogged) {
    gametest::LogLines log;
    // This test has no fixture, so it sets the null scene itself and does not rely on what ran
    // before it.
    engine::Scene::SetActive(nullptr);
    EXPECT_EQ(CountingSingleton::Instance(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "no active scene"), 1u);
}

TEST_F(SingletonTest, InstanceMadeInsideAnOpenCreationBatchIsStillTheOneInstance) {
    // While the batch is open, the new component has not woken and so has not registered itself,
    // which is the state the `_instance` check reports.
    scene.BeginCreationBatch();
    CountingSingleton* made = nullptr;
    EXPECT_CHECK_FAILS(made = CountingSingleton::Instance(), "_instance");
    // The remaining checks need a call that returned, so they are skipped in builds where a failed
    // check ends the process.
    if (engine::ChecksAbort) return;
    EXPECT_EQ(CountingSingleton::Instance(), made) << "asked again, no second one is made";
    scene.EndCreationBatch();
    // One wake-up shows that the component was not mistaken for a duplicate of itself when the
    // batch closed.
    EXPECT_EQ(made->creations, 1) << "it wakes as the registered instance";
    EXPECT_FALSE(made->gameObject().IsDestroyed());
}

}  // namespace
