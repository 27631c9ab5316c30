/*
 * Checks the engine's capsule-against-mesh sweep and clearance test by putting the same question
 * to Bullet and comparing the answers. The fixture builds one scaled and tilted triangle mesh, and
 * each test draws thousands of capsule placements from a generator with a fixed seed. Bullet() and
 * Ours() run the same cast into the same kind of callback, while BulletDeepest() measures the
 * distance that OursClear() is held to. The tests also count hits, touches or clear capsules, so
 * they can't pass on capsules that never meet the mesh.
 */
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/physics/CapsuleMeshSweep.h"

namespace {

using engine::CapsuleClearOfMesh;
using engine::SweepCapsuleAgainstMesh;

// The nearest hit, as PhysicsWorld's casts keep it.
struct Nearest final : btCollisionWorld::ConvexResultCallback {
    btVector3 normal{0, 0, 0};
    btVector3 point{0, 0, 0};
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        // The fraction must be stored here because hasHit() reads it. It starts at 1, so a cast
        // that reports nothing reads as a miss.
        m_closestHitFraction = r.m_hitFraction;
        normal = r.m_hitNormalLocal;
        point = r.m_hitPointLocal;
        return r.m_hitFraction;
    }
};

// The deepest distance Bullet's closest-point test reports; above 0 the shapes are apart.
struct Deepest final : btManifoldResult {
    using btManifoldResult::btManifoldResult;
    // Keeps this huge value when no contact point is reported, which the tests read as shapes
    // apart.
    btScalar distance = BT_LARGE_FLOAT;
    // Keeps the smallest depth and doesn't call the base class, so no point is added to a
    // manifold. Depths of 0.02 and -0.03 leave -0.03, a touch.
    void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
        distance = std::min(distance, depth);
    }
};

// The mesh samples this at whole numbers and the comparison is strict, so x = 4 is still low and x
// = 5 is raised. In the mesh the step is therefore a ramp across the cell between them.
float Height(float x, float z) {
    return 0.3f * std::sin(0.7f * x) + 0.2f * std::cos(0.5f * z) + (x > 4.f ? 0.25f : 0.f);
}

// A rolling ground of unit cells with a step along x = 4 and a wall along z = 0, under a pose that
// turns, scales and moves it: the faces, edges and corners a capsule meets on a road.
class CapsuleMeshSweepTest : public ::testing::Test {
protected:
    static constexpr int Cells = 12;

    CapsuleMeshSweepTest() {
        const auto vertex = [&](float x, float y, float z) {
            vertices_.insert(vertices_.end(), {x, y, z});
            return static_cast<int>(vertices_.size() / 3 - 1);
        };
        for (int i = 0; i <= Cells; ++i)
            for (int j = 0; j <= Cells; ++j) {
                const float x = static_cast<float>(i) - Cells / 2.f;
                const float z = static_cast<float>(j);
                vertex(x, Height(x, z), z);
            }
        for (int i = 0; i < Cells; ++i)
            for (int j = 0; j < Cells; ++j) {
                // Vertices were added column by column, 13 to a column, so b is a's neighbour one
                // step along x. For i = 2 and j = 3, a is 29 and b is 42, giving triangles (29,
                // 30, 42) and (42, 30, 43).
                const int a = i * (Cells + 1) + j, b = a + Cells + 1;
                indices_.insert(indices_.end(), {a, a + 1, b, b, a + 1, b + 1});
            }
        // The wall's vertices follow the ground's 169, so the index formula above holds only while
        // the ground is added first.
        for (int i = 0; i < Cells; ++i) {
            const float x0 = static_cast<float>(i) - Cells / 2.f, x1 = x0 + 1.f;
            const int a = vertex(x0, -1.f, 0.f), b = vertex(x1, -1.f, 0.f);
            const int c = vertex(x0, 2.f, 0.f), d = vertex(x1, 2.f, 0.f);
            indices_.insert(indices_.end(), {a, b, c, c, b, d});
        }
        // Bullet keeps pointers into both vectors instead of copying them, so they must be
        // complete by now and must not grow or be reallocated later.
        triangles_ = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(indices_.size() / 3), indices_.data(), 3 * static_cast<int>(sizeof(int)),
            static_cast<int>(vertices_.size() / 3), vertices_.data(), 3 * static_cast<int>(sizeof(float)));
        tree_ = std::make_unique<btBvhTriangleMeshShape>(triangles_.get(), true);
        mesh_ = std::make_unique<btScaledBvhTriangleMeshShape>(tree_.get(), btVector3(1.2f, 0.9f, 1.1f));
        // The right-hand rotation applies first: the mesh is pitched about x, then turned about y.
        pose_ = btTransform(btQuaternion(btVector3(0, 1, 0), 0.3f) * btQuaternion(btVector3(1, 0, 0), 0.05f),
                            btVector3(2.f, -0.5f, 3.f));
        object_.setCollisionShape(mesh_.get());
        object_.setWorldTransform(pose_);
    }

    // A capsule put near the ground (resting, hovering or sunk a little) or by the wall.
    btVector3 Place(std::mt19937& rng) const {
        std::uniform_real_distribution<float> across(-5.f, 5.f), along(0.2f, 11.f), gap(-0.05f, 0.1f);
        std::uniform_int_distribution<int> kind(0, 3);
        const int k = kind(rng);
        // One capsule in four is put by the wall, with z between about 0.21 and 0.53 before
        // scaling, so many of them reach it with their radius of 0.35.
        const float x = across(rng), z = k == 0 ? 0.2f + 0.03f * along(rng) : along(rng);
        const float g = k == 1 ? 0.02f : gap(rng);
        // A capsule's origin is its middle, 0.35 + 0.55 = 0.9 above its lowest point. The mesh
        // scale below applies to this whole height, gap included, and the pose comes last, in the
        // order the mesh itself is placed.
        const btVector3 local(x, Height(x, z) + g + Radius + HalfHeight, z);
        return pose_ * (local * btVector3(1.2f, 0.9f, 1.1f));
    }
    // Ground probes, slides along the ground, falls and moves into the wall.
    btVector3 Motion(std::mt19937& rng) const {
        std::uniform_real_distribution<float> unit(-1.f, 1.f), length(0.f, 0.3f);
        std::uniform_int_distribution<int> kind(0, 2);
        switch (kind(rng)) {
            case 0:
                return btVector3(0, -0.04f, 0);
            case 1:
                // Motions are in world space while the mesh is tilted, so even a level slide can
                // run slightly into or away from the ground.
                return btVector3(unit(rng), 0, unit(rng)).normalized() * length(rng);
            default:
                return btVector3(unit(rng), unit(rng), unit(rng)).normalized() * length(rng);
        }
    }

    struct Answer {
        bool hit;
        Nearest nearest;
    };
    Answer Bullet(const btTransform& from, const btTransform& to) {
        Answer a{};
        const btCollisionObjectWrapper wrapper(nullptr, mesh_.get(), &object_, pose_, -1, -1);
        btCollisionWorld::objectQuerySingleInternal(&capsule_, from, to, &wrapper, a.nearest, 0.f);
        a.hit = a.nearest.hasHit();
        return a;
    }
    // With closedFormFaces false the result is expected to equal Bullet's exactly; with it true,
    // only within tolerances.
    Answer Ours(const btTransform& from, const btTransform& to, bool closedFormFaces) {
        Answer a{};
        SweepCapsuleAgainstMesh(capsule_, from, to, &object_, *mesh_, pose_, closedFormFaces, a.nearest);
        a.hit = a.nearest.hasHit();
        return a;
    }

    btScalar BulletDeepest(const btTransform& at) {
        btCollisionObject query;
        query.setCollisionShape(&capsule_);
        query.setWorldTransform(at);
        const btCollisionObjectWrapper capsule(nullptr, &capsule_, &query, at, -1, -1);
        const btCollisionObjectWrapper mesh(nullptr, mesh_.get(), &object_, pose_, -1, -1);
        // The null manifold is enough here, as the distance is collected by Deepest and not read
        // from stored contacts.
        btCollisionAlgorithm* algorithm =
            dispatcher_.findAlgorithm(&capsule, &mesh, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
        Deepest result(&capsule, &mesh);
        algorithm->processCollision(&capsule, &mesh, btDispatcherInfo(), &result);
        // The algorithm was built in memory owned by the dispatcher, so its destructor is called
        // by hand first and the memory is handed back after; a plain delete would be wrong.
        algorithm->~btCollisionAlgorithm();
        dispatcher_.freeCollisionAlgorithm(algorithm);
        return result.distance;
    }
    bool OursClear(const btTransform& at, btScalar clearance) const {
        return CapsuleClearOfMesh(capsule_, at, *mesh_, pose_, clearance);
    }

    static constexpr float Radius = 0.35f;
    static constexpr float HalfHeight = 0.55f;
    // Bullet's capsule height counts only the part between the cap centres: 1.1 here, for 1.8 from
    // end to end.
    btCapsuleShape capsule_{Radius, 2.f * HalfHeight};

private:
    // The order of these members matters: each shape points into the ones above it, and
    // destruction runs from the bottom up, so no shape outlives its data.
    std::vector<float> vertices_;
    std::vector<int> indices_;
    std::unique_ptr<btTriangleIndexVertexArray> triangles_;
    std::unique_ptr<btBvhTriangleMeshShape> tree_;
    std::unique_ptr<btScaledBvhTriangleMeshShape> mesh_;
    btTransform pose_;
    btCollisionObject object_;
    btDefaultCollisionConfiguration configuration_;
    // Holds a pointer to configuration_, so it must be declared after it.
    btCollisionDispatcher dispatcher_{&configuration_};
};

TEST_F(CapsuleMeshSweepTest, SkippingTrianglesOutOfReach_GivesBulletsHitBitForBit) {
    std::mt19937 rng(5);
    int hits = 0;
    for (int i = 0; i < 4000; ++i) {
        const btTransform from(btQuaternion::getIdentity(), Place(rng));
        const btTransform to(btQuaternion::getIdentity(), from.getOrigin() + Motion(rng));
        const Answer bullet = Bullet(from, to);
        const Answer ours = Ours(from, to, false);
        ASSERT_EQ(ours.hit, bullet.hit) << "cast " << i;
        // After a miss the normal and point hold only their initial zeros, so there is nothing
        // more to compare.
        if (!bullet.hit) continue;
        ++hits;
        // Exact equality is intended: leaving out triangles must not change the arithmetic on
        // those that remain.
        ASSERT_EQ(ours.nearest.m_closestHitFraction, bullet.nearest.m_closestHitFraction) << "cast " << i;
        ASSERT_EQ(ours.nearest.normal, bullet.nearest.normal) << "cast " << i;
        ASSERT_EQ(ours.nearest.point, bullet.nearest.point) << "cast " << i;
    }
    EXPECT_GT(hits, 1000) << "the casts should meet the ground often";
}

// The ground probe reads only the normal: same hits as Bullet's, the same normal up to what GJK
// makes of a face edge a hair from the contact, and the point of contact within a thousandth.
TEST_F(CapsuleMeshSweepTest, ClosedFormFaces_HitWhatBulletHits_NormalAndDistanceClose) {
    std::mt19937 rng(9);
    int hits = 0;
    for (int i = 0; i < 4000; ++i) {
        const btVector3 motion = Motion(rng);
        const btTransform from(btQuaternion::getIdentity(), Place(rng));
        const btTransform to(btQuaternion::getIdentity(), from.getOrigin() + motion);
        const Answer bullet = Bullet(from, to);
        const Answer ours = Ours(from, to, true);
        ASSERT_EQ(ours.hit, bullet.hit) << "cast " << i;
        if (!bullet.hit) continue;
        ++hits;
        // The two unit normals may differ by less than 0.1 radians, nearly 6 degrees.
        EXPECT_GT(ours.nearest.normal.dot(bullet.nearest.normal), std::cos(0.1f)) << "cast " << i;
        // Bullet stops its cast within a thousandth of the surface, measured along the normal.
        const btScalar approach = -bullet.nearest.normal.dot(motion);
        // Fractions are turned into distance along the normal, as a grazing cast can differ widely
        // in fraction yet hardly in depth. On flat ground, fractions 0.50 and 0.52 of a 0.04 probe
        // differ by 0.0008, which passes.
        EXPECT_NEAR(ours.nearest.m_closestHitFraction * approach,
                    bullet.nearest.m_closestHitFraction * approach, 1e-3f)
            << "cast " << i;
    }
    EXPECT_GT(hits, 1000);
}

// Capsules resting, hovering, sunk and by the wall: one counted clear never touches the mesh, and
// many of those hovering above the rolling ground are counted clear.
TEST_F(CapsuleMeshSweepTest, ClearOfMesh_OnlyWhereBulletFindsNoTouch) {
    std::mt19937 rng(11);
    int clear = 0, touching = 0;
    for (int i = 0; i < 4000; ++i) {
        // Tilts the capsule by 0, 0.3 and 0.6 radians in turn, so upright ones are not the only
        // ones tried.
        const btTransform at(btQuaternion(btVector3(1, 0, 0), 0.3f * static_cast<float>(i % 3)), Place(rng));
        const btScalar deepest = BulletDeepest(at);
        touching += deepest <= 0.f;
        // The check runs one way. Calling a capsule not clear when Bullet finds it apart is
        // allowed and only lowers the count; calling a touching one clear fails.
        if (!OursClear(at, 0.01f)) continue;
        ++clear;
        ASSERT_GT(deepest, 0.f) << "capsule " << i;
    }
    EXPECT_GT(touching, 800) << "the capsules should often touch the ground";
    EXPECT_GT(clear, 300) << "capsules hovering clear of the ground should be told apart";
}

}  // namespace
