/*
 * Checks that trigger volumes report balanced enter, stay and exit events to both sides of a
 * contact, however the contact starts or ends. Objects cross a volume under their own velocity, by
 * transform or through a character controller, and volumes are moved, switched off or destroyed,
 * even from inside an event handler. A ContactLog stores each event as its kind and the other
 * object's name, so tests can check order as well as counts. The last argument of Box turns the
 * collider into a trigger. As in the other physics tests, a step lasts 0.02 s.
 */
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/physics/CharacterController.h"

namespace physics_test {
namespace {

// Moves its object every Update: through the character controller when there is one.
class Mover : public Component {
public:
    // World units per second, turned into a distance each frame.
    Vec3 velocity{0.f};
    // Not owned. While it is null the transform is moved directly, so whoever adds a Mover to a
    // character must set it.
    CharacterController* controller = nullptr;

protected:
    void Update() override {
        const Vec3 delta = velocity * Time::DeltaTime();
        if (controller)
            controller->Move(delta);
        else
            transform().Translate(delta, Space::World);
    }
};

enum class MoverKind { DynamicBody, KinematicBody, Character };

class TriggerCrossingTest : public PhysicsTest, public ::testing::WithParamInterface<MoverKind> {};

TEST_P(TriggerCrossingTest, CrossingAVolume_OneEnterStaysOneExit_OnBothSides) {
    GameObject* volume = Box("Volume", {0.f, 0.f, 5.f}, {4.f, 4.f, 1.f}, 0, true);
    auto* volumeLog = volume->AddComponent<ContactLog>();
    // The mover starts with only a log. Each case below adds its own collider and its own way of
    // moving, but all share one speed, so a single set of limits fits all three.
    GameObject* mover = scene.CreateGameObject("Mover");
    auto* moverLog = mover->AddComponent<ContactLog>();
    const Vec3 velocity(0.f, 0.f, 5.f);
    switch (GetParam()) {
        case MoverKind::DynamicBody: {
            mover->AddComponent<BoxCollider>();
            Body(mover, false)->SetVelocity(velocity);
            break;
        }
        case MoverKind::KinematicBody: {
            mover->AddComponent<BoxCollider>();
            // No gravity, and kinematic: only the Mover changes its position.
            Body(mover, false, true);
            mover->AddComponent<Mover>()->velocity = velocity;
            break;
        }
        case MoverKind::Character: {
            auto* cc = mover->AddComponent<CharacterController>();
            // A radius of 0.5 makes the character 1 unit deep along z, like the box of the other
            // two movers, so the overlap lasts equally long.
            cc->SetRadius(0.5f);
            cc->SetHeight(1.f);
            auto* m = mover->AddComponent<Mover>();
            m->velocity = velocity;
            m->controller = cc;
            break;
        }
    }
    // The mover touches the volume from z = 4 to z = 6, which is from 0.8 s to 1.2 s. That leaves
    // time before and after to catch stray events.
    Step(100);  // 2 s: from z = 0 well past the volume

    // A trigger must not block. A mover stopped at its surface would stay near z = 4.
    EXPECT_GT(mover->transform().Position().z, 9.f) << "the mover must get through the volume";
    for (const ContactLog* log : {moverLog, volumeLog}) {
        const std::string other = log == moverLog ? "Volume" : "Mover";
        ASSERT_FALSE(log->events.empty());
        EXPECT_EQ(log->Count("TriggerEnter"), 1);
        EXPECT_EQ(log->Count("TriggerExit"), 1);
        // 2 units of overlap at 5 units/s is 0.4 s, 20 steps.
        EXPECT_GE(log->Count("TriggerStay"), 15);
        EXPECT_LE(log->Count("TriggerStay"), 21);
        // The counts alone would accept a stay before the enter or after the exit; checking the
        // first and last entry rules that out.
        EXPECT_EQ(log->events.front(), "TriggerEnter:" + other);
        EXPECT_EQ(log->events.back(), "TriggerExit:" + other);
        EXPECT_EQ(log->Count("Collision"), 0) << "a trigger raises no collision events";
    }
}

INSTANTIATE_TEST_SUITE_P(Movers, TriggerCrossingTest,
                         ::testing::Values(MoverKind::DynamicBody, MoverKind::KinematicBody,
                                           MoverKind::Character),
                         [](const auto& info) {
                             switch (info.param) {
                                 case MoverKind::DynamicBody:
                                     return std::string("DynamicBody");
                                 case MoverKind::KinematicBody:
                                     return std::string("KinematicBody");
                                 default:
                                     return std::string("Character");
                             }
                         });

enum class Removal { DisableCollider, DeactivateObject, DestroyObject, DestroyImmediate };

class TriggerRemovalTest : public PhysicsTest, public ::testing::WithParamInterface<Removal> {
protected:
    // After either destroy the caller must not use go again; DestroyImmediate removes the object
    // before it returns.
    static void Remove(Scene& scene, GameObject* go, Removal how) {
        switch (how) {
            case Removal::DisableCollider:
                go->GetComponent<BoxCollider>()->SetEnabled(false);
                break;
            case Removal::DeactivateObject:
                go->SetActive(false);
                break;
            case Removal::DestroyObject:
                scene.Destroy(go);
                break;
            case Removal::DestroyImmediate:
                scene.DestroyImmediate(go);
                break;
        }
    }
};

TEST_P(TriggerRemovalTest, VolumeRemovedMidContact_BodySeesOneExitAndNothingAfter) {
    GameObject* volume = Box("Volume", {0.f, 0.f, 0.f}, {4.f, 4.f, 4.f}, 0, true);
    GameObject* body = Box("Body", {0.f, 0.f, 0.f}, {1.f, 1.f, 1.f});
    // The body is kinematic and stays in the middle of the volume, so the contact can end only
    // through the removal.
    Body(body, false, true);
    auto* log = body->AddComponent<ContactLog>();
    Step(3);
    ASSERT_EQ(log->Count("TriggerEnter"), 1);
    ASSERT_EQ(log->Count("TriggerExit"), 0);

    // The volume is not touched after this call; the checks read only the body's log.
    Remove(scene, volume, GetParam());
    // One step could hide a late event. Five give a second exit or a leftover stay time to appear.
    Step(5);
    EXPECT_EQ(log->Count("TriggerExit"), 1);
    // The exit has to carry the volume's name even when the volume was destroyed before the step
    // that follows.
    EXPECT_EQ(log->events.back(), "TriggerExit:Volume") << "nothing may follow the exit";
    EXPECT_EQ(log->Count("TriggerEnter"), 1);
}

// Without a name function the cases are numbered in list order from 0, so case 3 is
// DestroyImmediate.
INSTANTIATE_TEST_SUITE_P(Ways, TriggerRemovalTest,
                         ::testing::Values(Removal::DisableCollider, Removal::DeactivateObject,
                                           Removal::DestroyObject, Removal::DestroyImmediate));

TEST_F(PhysicsTest, VolumeEnabledAgain_EntersAgain) {
    GameObject* volume = Box("Volume", {0.f, 0.f, 0.f}, {4.f, 4.f, 4.f}, 0, true);
    GameObject* body = Box("Body", {0.f, 0.f, 0.f}, {1.f, 1.f, 1.f});
    Body(body, false, true);
    auto* log = body->AddComponent<ContactLog>();
    Step(2);
    volume->GetComponent<BoxCollider>()->SetEnabled(false);
    // These steps let the contact close before the volume returns. The second enter has no exit
    // because the test ends while the two still overlap.
    Step(2);
    volume->GetComponent<BoxCollider>()->SetEnabled(true);
    Step(2);
    EXPECT_EQ(log->Count("TriggerEnter"), 2);
    EXPECT_EQ(log->Count("TriggerExit"), 1);
}

struct SelfRemovalCase {
    const char* name;
    bool destroy;      // else deactivate
    bool volumeFirst;  // created first, so its side of a contact is delivered first
};

class TriggerHandlerTest : public PhysicsTest, public ::testing::WithParamInterface<SelfRemovalCase> {};

TEST_P(TriggerHandlerTest, HandlerRemovingItsOwnObject_OtherSideStillSeesTheEnter) {
    const SelfRemovalCase c = GetParam();
    GameObject* volume = nullptr;
    GameObject* body = nullptr;
    // Creation is wrapped in lambdas so that either object can be made first, which decides whose
    // side of the contact is delivered first.
    const auto makeVolume = [&] { volume = Box("Volume", {0.f, 0.f, 3.f}, {4.f, 4.f, 1.f}, 0, true); };
    const auto makeBody = [&] {
        body = Box("Body", {0.f, 0.f, 0.f}, {1.f, 1.f, 1.f});
        Body(body, false)->SetVelocity({0.f, 0.f, 5.f});
    };
    if (c.volumeFirst) {
        makeVolume();
        makeBody();
    } else {
        makeBody();
        makeVolume();
    }
    auto* volumeLog = volume->AddComponent<ContactLog>();
    auto* bodyLog = body->AddComponent<ContactLog>();
    int volumeEnters = 0;  // the volume's log goes with it
    // The handler refers to locals of this test by reference, which works because no step runs
    // after they go out of scope.
    volumeLog->onEvent = [&, destroy = c.destroy](const std::string& kind) {
        // Other kinds are ignored, so the removal runs from the enter alone.
        if (kind != "TriggerEnter") return;
        ++volumeEnters;
        if (destroy)
            scene.Destroy(volume);
        else
            volume->SetActive(false);
    };
    // The body closes the gap of 2 units in 0.4 s, about step 20, which leaves some 40 steps for
    // the exit and for anything wrongly sent after it.
    Step(60);
    EXPECT_EQ(volumeEnters, 1);
    EXPECT_EQ(bodyLog->Count("TriggerEnter"), 1) << "the body must see the enter of the same contact";
    EXPECT_EQ(bodyLog->Count("TriggerExit"), 1);
    EXPECT_EQ(bodyLog->events.back(), "TriggerExit:Volume");
}

INSTANTIATE_TEST_SUITE_P(Cases, TriggerHandlerTest,
                         ::testing::Values(SelfRemovalCase{"DestroyVolumeFirst", true, true},
                                           SelfRemovalCase{"DestroyBodyFirst", true, false},
                                           SelfRemovalCase{"DeactivateVolumeFirst", false, true},
                                           SelfRemovalCase{"DeactivateBodyFirst", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, DestroyImmediateInHandler_TheDestroyedSideIsOwedNothingDangling) {
    // Two volumes entered in the same step; the body's handler for the first wipes out the second.
    GameObject* body = Box("Body", {0.f, 0.f, 0.f}, {1.f, 1.f, 1.f});
    Body(body, false, true);
    GameObject* first = Box("First", {0.f, 0.f, 0.f}, {3.f, 3.f, 3.f}, 0, true);
    GameObject* second = Box("Second", {0.f, 0.f, 0.f}, {3.f, 3.f, 3.f}, 0, true);
    // Only the body is logged: the test is about what it still hears from a volume that its own
    // handler has destroyed.
    auto* log = body->AddComponent<ContactLog>();
    bool wiped = false;
    log->onEvent = [&](const std::string& kind) {
        // The flag limits this to one removal. Without it the second enter would destroy the other
        // volume as well.
        if (kind == "TriggerEnter" && !wiped) {
            wiped = true;
            // Which volume is reported first is left open: the log already holds the current event
            // when the handler runs, so its last entry tells which one to spare.
            scene.DestroyImmediate(log->events.back() == "TriggerEnter:First" ? second : first);
        }
    };
    Step(5);
    const int firstEnters = log->Count("TriggerEnter");
    EXPECT_EQ(firstEnters, 2) << "the wiped volume's enter of that step is still delivered";
    EXPECT_EQ(log->Count("TriggerExit"), 1) << "and its exit follows at once";
    // The body and the spared volume remain. That volume still overlaps the body, so the single
    // exit belongs to the destroyed one.
    EXPECT_EQ(World().ColliderCount(), 2u);
}

TEST_F(PhysicsTest, VolumeOnAMovingParent_FollowsIt_AndMeetsWhatItPasses) {
    GameObject* platform = scene.CreateGameObject("Platform");
    platform->AddComponent<Mover>()->velocity = {0.f, 0.f, 5.f};
    GameObject* gate = Box("Gate", {0.f, 0.f, 0.f}, {4.f, 4.f, 0.2f}, 0, true);
    // The gate has no body and no Mover of its own. Its collider has to follow the parent's
    // movement, or it would never reach the body.
    gate->transform().SetParent(&platform->transform());
    GameObject* body = Box("Body", {0.f, 0.f, 5.f}, {1.f, 1.f, 1.f});
    Body(body, false, true);
    auto* log = body->AddComponent<ContactLog>();
    // The platform travels about 10 units. Gate and body overlap over 1.2 units of that, about 12
    // steps, so a thin volume moving 0.1 units a step cannot skip the body.
    Step(100);
    EXPECT_GT(gate->GetComponent<BoxCollider>()->WorldBounds().center.z, 9.f);
    EXPECT_EQ(log->Count("TriggerEnter"), 1);
    EXPECT_EQ(log->Count("TriggerExit"), 1);
    RaycastHit hit;
    ASSERT_TRUE(World().Raycast(Ray({0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}), hit, 20.f, PhysicsWorld::AllLayers));
    EXPECT_EQ(hit.collider->gameObject().Name(), "Body") << "the gate has moved on past the body";
}

TEST_F(PhysicsTest, TimeScaleZero_NothingMovesAndNoContacts) {
    Box("Volume", {0.f, 0.f, 2.f}, {4.f, 4.f, 1.f}, 0, true);
    GameObject* body = Box("Body", {0.f, 0.f, 0.f}, {1.f, 1.f, 1.f});
    // Gravity is on as well as a starting velocity, so a stopped clock has to hold back both.
    Body(body, true)->SetVelocity({0.f, 0.f, 5.f});
    auto* log = body->AddComponent<ContactLog>();
    Time::SetTimeScale(0.f);
    Step(50);
    EXPECT_EQ(body->transform().Position(), Vec3(0.f));
    EXPECT_TRUE(log->events.empty());
    Time::SetTimeScale(1.f);
    // With time running again the body reaches the volume after about 0.2 s. It has fallen only
    // about 0.2 units by then, well within the volume's height of 4.
    Step(50);
    EXPECT_EQ(log->Count("TriggerEnter"), 1);
}

TEST_F(PhysicsTest, StaticCollidersNeverTouchEachOther) {
    // The wall lies entirely inside the volume, so a missing overlap cannot be the reason for the
    // silence.
    Box("Volume", {0.f, 0.f, 0.f}, {4.f, 4.f, 4.f}, 0, true);
    GameObject* wall = Box("Wall", {0.f, 0.f, 0.f}, {1.f, 1.f, 1.f});
    auto* log = wall->AddComponent<ContactLog>();
    Step(5);
    EXPECT_TRUE(log->events.empty()) << "a trigger needs a body or a character on one side";
}

class ChildColliderTest : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ChildColliderTest, ChildColliderOfABody_BothObjectsReceive) {
    const bool reparented = GetParam();
    GameObject* root = scene.CreateGameObject("Root");
    auto* rootLog = root->AddComponent<ContactLog>();
    GameObject* child = Box("Child", {0.f, 0.f, 0.f}, {1.f, 1.f, 1.f});
    if (reparented) {
        // The body comes first and the collider joins it later by a change of parent.
        Body(root, false, true);
        // This step runs the body without any collider, so the later change of parent has to
        // attach the child to a body already being simulated.
        Step(1);
        child->transform().SetParent(&root->transform());
    } else {
        child->transform().SetParent(&root->transform());
        Body(root, false, true);  // adopts the collider already below it
    }
    auto* childLog = child->AddComponent<ContactLog>();
    Box("Volume", {0.f, 0.f, 0.f}, {4.f, 4.f, 4.f}, 0, true);
    Step(2);
    EXPECT_EQ(child->GetComponent<BoxCollider>()->AttachedRigidbody(), root->GetComponent<Rigidbody>());
    // The collider's own object and the body's object each hear the enter exactly once, in either
    // order of setup.
    EXPECT_EQ(childLog->Count("TriggerEnter"), 1);
    EXPECT_EQ(rootLog->Count("TriggerEnter"), 1) << "the body's object hears its child colliders";
}

INSTANTIATE_TEST_SUITE_P(Order, ChildColliderTest, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Reparented" : "Adopted"); });

}  // namespace
}  // namespace physics_test
