/*
 * Plays one scripted scene in btDiscreteDynamicsWorld and in engine::DynamicsWorld and demands
 * exactly equal floats after each of 150 steps, with no tolerance. Scene owns its whole setup, so
 * the two runs share no bodies or shapes: the constructor builds it, Pose gives a platform's place
 * as a pure function of platform and step, and Step applies the script before advancing the world.
 * The test steps both scenes, then compares boxes, platforms, the sweeper's broadphase box and the
 * pair count. An ASSERT stops at the first difference, because later steps would only carry it on.
 */
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/physics/DynamicsWorld.h"

namespace {

constexpr btScalar Dt = 0.02f;

// One scene, built the same way in Bullet's own world and in ours: dynamic boxes dropped onto
// kinematic platforms that stand turned, slide and stop, or turn, plus one whose compound child
// slides inside it while the body stands; a kinematic trigger placed by hand, box and all, sweeps
// over them and gets a new proxy half way.
template <class World>
struct Scene {
    // world takes the addresses of these four, so they have to be declared, and thereby
    // constructed, before it.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    World world{&dispatcher, &broadphase, &solver, &configuration};
    btBoxShape platformShape{btVector3(1.5f, 0.1f, 1.5f)};
    btBoxShape boxShape{btVector3(0.3f, 0.3f, 0.3f)};
    // One compound per platform, because Step moves the child of the last one alone; all four
    // refer to the same platformShape.
    std::vector<std::unique_ptr<btCompoundShape>> compounds;
    std::vector<std::unique_ptr<btRigidBody>> platforms;
    std::vector<std::unique_ptr<btRigidBody>> boxes;
    btBoxShape sweeperShape{btVector3(0.5f, 0.5f, 2.f)};
    btCollisionObject sweeper;

    Scene() {
        sweeper.setCollisionShape(&sweeperShape);
        // Without contact response the sweeper still forms overlapping pairs but pushes nothing,
        // so it can pass through the boxes.
        sweeper.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
        world.addCollisionObject(&sweeper);
        sweeper.forceActivationState(DISABLE_DEACTIVATION);
        // Bullet's default is to work out every object's box on each step; with this off it skips
        // the sleeping ones. The platforms and the sweeper never sleep, so Bullet still does
        // theirs each time.
        world.setForceUpdateAllAabbs(false);
        for (int i = 0; i < 4; ++i) {
            compounds.push_back(std::make_unique<btCompoundShape>(true, 1));
            compounds.back()->addChildShape(btTransform::getIdentity(), &platformShape);
            btRigidBody::btRigidBodyConstructionInfo info(0.f, nullptr, compounds.back().get());
            platforms.push_back(std::make_unique<btRigidBody>(info));
            btRigidBody& platform = *platforms.back();
            // Zero mass alone makes a static body. The flag has to be there before addRigidBody,
            // which keeps static bodies out of its list of moving ones.
            platform.setCollisionFlags(platform.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            platform.forceActivationState(DISABLE_DEACTIVATION);
            platform.setWorldTransform(Pose(i, 0));
            // Bullet derives a kinematic body's velocity from the move between these two
            // transforms. Left at the identity, platform 3 would seem to have covered 12 units in
            // the first step of 0.02 s, which is 600 units per second.
            platform.setInterpolationWorldTransform(platform.getWorldTransform());
            world.addRigidBody(&platform);

            btVector3 inertia;
            boxShape.calculateLocalInertia(1.f, inertia);
            btRigidBody::btRigidBodyConstructionInfo boxInfo(1.f, nullptr, &boxShape, inertia);
            boxes.push_back(std::make_unique<btRigidBody>(boxInfo));
            boxes.back()->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), btVector3(4.f * static_cast<float>(i), 0.8f, 0.f)));
            world.addRigidBody(boxes.back().get());
        }
    }

    // Platform i at step n: 0 stands turned, 1 slides out from under its box and stops, 2 keeps turning,
    // 3 stands while its child slides inside it.
    static btTransform Pose(int i, int n) {
        const btVector3 at(4.f * static_cast<float>(i), 0.f, 0.f);
        switch (i) {
            case 0:
                return btTransform(btQuaternion(btVector3(0, 1, 0), 0.7f), at);
            case 1:
                // The slide covers 0.1 per step, or 5 units per second, and ends at z = 4 from
                // step 40 on.
                return btTransform(btQuaternion(btVector3(0, 1, 0), 0.3f),
                                   at + btVector3(0.f, 0.f, 0.1f * static_cast<float>(std::min(n, 40))));
            case 2:
                return btTransform(btQuaternion(btVector3(0, 1, 0), 0.05f * static_cast<float>(n)), at);
            default:
                return btTransform(btQuaternion::getIdentity(), at);
        }
    }

    void Step(int n) {
        // Platform 3 is left out because its body never moves; only its child does, below.
        for (int i = 0; i < 3; ++i) {
            const btTransform pose = Pose(i, n);
            // A platform that stands is not written to at all. Pose returns the same floats for
            // the same input, so the exact comparison holds for platform 0 throughout and for
            // platform 1 after step 40.
            if (!(pose == platforms[i]->getWorldTransform())) platforms[i]->setWorldTransform(pose);
        }
        // The child stops at 1.18 on step 59. It then spans x from 11.68 to 14.68, still under the
        // box, which was dropped at 11.7 to 12.3. The body's transform shows nothing of this move,
        // hence the mark.
        if (n < 60) {
            compounds[3]->updateChildTransform(
                0,
                btTransform(btQuaternion::getIdentity(), btVector3(0.02f * static_cast<float>(n), 0.f, 0.f)));
            // Only our world reads the mark; Bullet's own works every box out again anyway.
            engine::DynamicsWorld::MarkBoxStale(*platforms[3]);
        }
        // Placed the way the engine places its loose colliders; Bullet's own world ignores the mark.
        const btTransform sweeperPose(btQuaternion::getIdentity(),
                                      btVector3(0.1f * static_cast<float>(n) - 1.f, 0.9f, 0.f));
        sweeper.setWorldTransform(sweeperPose);
        btVector3 min, max;
        sweeperShape.getAabb(sweeperPose, min, max);
        // Bullet widens the boxes it computes by this same threshold, so the box placed by hand
        // can equal Bullet's to the last bit.
        const btVector3 margin(gContactBreakingThreshold, gContactBreakingThreshold,
                               gContactBreakingThreshold);
        broadphase.setAabb(sweeper.getBroadphaseHandle(), min - margin, max + margin, &dispatcher);
        engine::DynamicsWorld::MarkBoxPlaced(sweeper);
        // Comes after the placing above, so that the new proxy replaces the one just set and its
        // box is the one the step starts from.
        if (n == 75) {
            // Made without the contact margin, so the box must be worked out again.
            world.refreshBroadphaseProxy(&sweeper);
            engine::DynamicsWorld::MarkBoxStale(sweeper);
        }
        // With zero substeps allowed, Bullet takes the given time as one step, so nothing is
        // accumulated or interpolated between calls.
        world.stepSimulation(Dt, 0, Dt);
    }
};

// Exact on purpose. btVector3's own comparison also looks at the unused fourth component, which is
// left out here.
bool Same(const btVector3& a, const btVector3& b) {
    return a.x() == b.x() && a.y() == b.y() && a.z() == b.z();
}

TEST(DynamicsWorldTest, StepsExactlyAsBulletsOwnWorld_WhileKinematicObjectsStandMoveStopAndArePlaced) {
    Scene<btDiscreteDynamicsWorld> reference;
    Scene<engine::DynamicsWorld> ours;
    for (int n = 1; n <= 150; ++n) {
        reference.Step(n);
        ours.Step(n);
        for (size_t i = 0; i < reference.boxes.size(); ++i) {
            const btRigidBody& expected = *reference.boxes[i];
            const btRigidBody& actual = *ours.boxes[i];
            ASSERT_TRUE(expected.getWorldTransform() == actual.getWorldTransform())
                << "box " << i << ", step " << n;
            ASSERT_TRUE(Same(expected.getLinearVelocity(), actual.getLinearVelocity())) << i << ", " << n;
            // A box has to fall asleep and wake on the same step in both worlds.
            ASSERT_EQ(expected.getActivationState(), actual.getActivationState()) << i << ", " << n;
        }
        for (size_t i = 0; i < reference.platforms.size(); ++i) {
            const btRigidBody& expected = *reference.platforms[i];
            const btRigidBody& actual = *ours.platforms[i];
            // Nobody sets these velocities; they follow from the pose changes, so a platform that
            // stops must drop back to zero on the same step.
            ASSERT_TRUE(Same(expected.getLinearVelocity(), actual.getLinearVelocity())) << i << ", " << n;
            ASSERT_TRUE(Same(expected.getAngularVelocity(), actual.getAngularVelocity())) << i << ", " << n;
            const btBroadphaseProxy& e = *expected.getBroadphaseHandle();
            const btBroadphaseProxy& a = *actual.getBroadphaseHandle();
            ASSERT_TRUE(Same(e.m_aabbMin, a.m_aabbMin) && Same(e.m_aabbMax, a.m_aabbMax)) << i << ", " << n;
        }
        const btBroadphaseProxy& e = *reference.sweeper.getBroadphaseHandle();
        const btBroadphaseProxy& a = *ours.sweeper.getBroadphaseHandle();
        ASSERT_TRUE(Same(e.m_aabbMin, a.m_aabbMin) && Same(e.m_aabbMax, a.m_aabbMax)) << "sweeper, " << n;
        // Only the number of pairs is compared, not which objects form them.
        ASSERT_EQ(reference.broadphase.getOverlappingPairCache()->getNumOverlappingPairs(),
                  ours.broadphase.getOverlappingPairCache()->getNumOverlappingPairs())
            << n;
    }
    // The loop has shown both worlds equal, so checking ours is enough to prove that the scene did
    // what it was meant to.
    EXPECT_LT(ours.platforms[1]->getLinearVelocity().length(), 1e-6f) << "the slide stopped";
    // The platform's top is at 0.1 and the box's half height is 0.3, so it rests near 0.4 after
    // starting at 0.8.
    EXPECT_LT(ours.boxes[3]->getWorldTransform().getOrigin().y(), 0.45f) << "the box rests on the platform";
}

}  // namespace
