/*
 * Exercises the ray, box cast and overlap queries of PhysicsWorld on small levels, most of them
 * laid out along +z so that each expected distance can be worked out by hand. Queries that return
 * several results fill a buffer of the caller's and return how many entries they wrote. Colliders
 * just added are found at once, while a moved transform or changed layer is looked up only after a
 * step or SyncTransforms. Two kinds of filter are kept apart: the mask given to a query, and the
 * layer matrix, which rules contacts between colliders.
 */
#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "PhysicsFixture.h"
#include "engine/core/MeshData.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {
namespace {

constexpr int LayerA = 8;
constexpr int LayerB = 9;

// A cube mesh of the given half size, centred on the origin.
std::shared_ptr<MeshData> CubeMesh(float h) {
    auto mesh = std::make_shared<MeshData>();
    // Bits 0, 1 and 2 of the index choose the sign of x, y and z, so corner 5 is (h, -h, h).
    for (int i = 0; i < 8; ++i) mesh->positions.push_back({i & 1 ? h : -h, i & 2 ? h : -h, i & 4 ? h : -h});
    // Two triangles per face, wound so that the right-hand rule gives an outward normal: 0, 2, 1
    // lies on the -z face and points to -z.
    mesh->submeshes[0] = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                          2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    return mesh;
}

// One shape of each kind 2 units across with its near face 5 units down the ray.
struct ShapeCase {
    const char* name;
    // Runs after the object has been placed, and adds the collider with whatever scale or rotation
    // the case needs.
    std::function<void(GameObject*)> build;
    bool solid = true;  // a triangle mesh is a surface: rays from within meet its far side
};

class ShapeRayTest : public PhysicsTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapeRayTest, RayFromOutside_HitsNearFaceWithOutwardNormal) {
    GameObject* go = scene.CreateGameObject("Shape");
    // With the centre at 6 and a half depth of 1, every shape's near side lies at z = 5.
    go->transform().SetPosition({0.f, 0.f, 6.f});
    GetParam().build(go);
    RaycastHit hit;
    ASSERT_TRUE(World().Raycast(Ray({0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}), hit, 20.f));
    EXPECT_EQ(hit.collider->gameObject().Name(), "Shape");
    EXPECT_NEAR(hit.distance, 5.f, 0.02f);
    EXPECT_NEAR(hit.point.z, 5.f, 0.02f);
    EXPECT_NEAR(hit.normal.z, -1.f, 0.02f);

    // Short of it, starting inside it, and pointing away: no hit.
    EXPECT_FALSE(World().Raycast(Ray({0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}), 4.9f));
    // Solid shapes do not report a ray that starts within them. The triangle mesh does, and has
    // its own test below.
    if (GetParam().solid) {
        EXPECT_FALSE(World().Raycast(Ray({0.f, 0.f, 6.f}, {0.f, 0.f, 1.f}), 20.f));
    }
    EXPECT_FALSE(World().Raycast(Ray({0.f, 0.f, 0.f}, {0.f, 0.f, -1.f}), 20.f));
    // Beside it.
    EXPECT_FALSE(World().Raycast(Ray({3.f, 0.f, 0.f}, {0.f, 0.f, 1.f}), 20.f));
}

// A new case has to keep the near side 5 units away and face the ray squarely there, as the shared
// test body assumes. The name becomes part of the test's name, so it must be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeRayTest,
    ::testing::Values(
        ShapeCase{"Box",
                  [](GameObject* go) {
                      go->AddComponent<BoxCollider>()->SetSize({2.f, 2.f, 2.f});
                  }},
        ShapeCase{"ScaledBox",
                  [](GameObject* go) {
                      // The size stays at its default here, so the 2 units across come from the
                      // transform's scale alone.
                      go->transform().SetLocalScale({2.f, 2.f, 2.f});
                      go->AddComponent<BoxCollider>();
                  }},
        ShapeCase{"RotatedBox",
                  [](GameObject* go) {
                      // After a quarter turn the ray meets a side that faces along x in the box's
                      // own space, so the normal is right only if it is turned back to world
                      // space.
                      go->transform().SetRotation(math::Euler(0.f, 90.f, 0.f));
                      go->AddComponent<BoxCollider>()->SetSize({2.f, 2.f, 2.f});
                  }},
        ShapeCase{"Sphere", [](GameObject* go) { go->AddComponent<SphereCollider>()->SetRadius(1.f); }},
        ShapeCase{"CapsuleAlongZ",
                  [](GameObject* go) {
                      auto* c = go->AddComponent<CapsuleCollider>();
                      // The height includes the round ends: 2 along z puts the tip 1 from the
                      // centre, whatever the radius.
                      c->SetRadius(0.5f);
                      c->SetHeight(2.f);
                      c->SetDirection(2);
                  }},
        ShapeCase{"CapsuleUpright",
                  [](GameObject* go) {
                      auto* c = go->AddComponent<CapsuleCollider>();
                      c->SetRadius(1.f);
                      // Standing upright, the capsule meets the ray with its side, so the radius
                      // of 1 sets the distance and the height plays no part.
                      c->SetHeight(3.f);
                  }},
        ShapeCase{"ConvexMesh",
                  [](GameObject* go) {
                      auto* m = go->AddComponent<MeshCollider>();
                      m->SetConvex(true);
                      m->SetMesh(CubeMesh(1.f));
                  }},
        ShapeCase{"ConvexMeshWithCornersRepeated",
                  [](GameObject* go) {
                      // As render meshes have them: each corner once per face that meets it.
                      std::shared_ptr<MeshData> mesh = CubeMesh(1.f);
                      // Copied first, because inserting a vector's own range into itself would use
                      // iterators that the growth invalidates.
                      const std::vector<Vec3> corners = mesh->positions;
                      // Adds the corners twice more in reverse order, for 24 points in all. The
                      // triangles still refer to the first eight.
                      for (int copy = 0; copy < 2; ++copy)
                          mesh->positions.insert(mesh->positions.end(), corners.rbegin(), corners.rend());
                      auto* m = go->AddComponent<MeshCollider>();
                      m->SetConvex(true);
                      m->SetMesh(mesh);
                  }},
        ShapeCase{"TriangleMesh",
                  [](GameObject* go) { go->AddComponent<MeshCollider>()->SetMesh(CubeMesh(1.f)); }, false},
        ShapeCase{"CharacterController",
                  [](GameObject* go) {
                      auto* c = go->AddComponent<CharacterController>();
                      c->SetRadius(1.f);
                      c->SetHeight(2.f);
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, TriangleMesh_StartingInsideTheClosedMesh_HitsTheFarSideFromWithin) {
    // A triangle mesh has no inside: a ray from its middle meets the far wall.
    GameObject* go = scene.CreateGameObject("Mesh");
    go->AddComponent<MeshCollider>()->SetMesh(CubeMesh(1.f));
    RaycastHit hit;
    ASSERT_TRUE(World().Raycast(Ray({0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}), hit, 5.f));
    EXPECT_NEAR(hit.distance, 1.f, 0.02f);
}

// A surface generated again hands the collider a new mesh: an equal one keeps its triangle tree (the
// old mesh may be gone), a changed one is what the next query meets.
TEST_F(PhysicsTest, TriangleMesh_GivenAgain_EqualKeepsItsTree_ChangedIsBuiltAnew) {
    GameObject* go = scene.CreateGameObject("Mesh");
    auto* collider = go->AddComponent<MeshCollider>();
    collider->SetMesh(CubeMesh(1.f));
    collider->SetMesh(CubeMesh(1.f));
    RaycastHit hit;
    ASSERT_TRUE(World().Raycast(Ray({0.f, 0.f, -5.f}, {0.f, 0.f, 1.f}), hit, 10.f));
    EXPECT_NEAR(hit.distance, 4.f, 0.02f);
    // The near face moves from z = -1 to z = -2, so a ray from -5 now travels 3 rather than 4; a
    // tree left over from the old mesh would still answer 4.
    collider->SetMesh(CubeMesh(2.f));
    ASSERT_TRUE(World().Raycast(Ray({0.f, 0.f, -5.f}, {0.f, 0.f, 1.f}), hit, 10.f));
    EXPECT_NEAR(hit.distance, 3.f, 0.02f);
}

TEST_F(PhysicsTest, RaycastAll_SortedByDistance_TriggersOnlyWhenAsked_NearestKeptWhenFull) {
    // Created far to near so that the sort is not the insertion order.
    Box("Far", {0.f, 0.f, 9.f}, {1.f, 1.f, 1.f});
    Box("Trigger", {0.f, 0.f, 6.f}, {1.f, 1.f, 1.f}, 0, true);
    Box("Middle", {0.f, 0.f, 4.f}, {1.f, 1.f, 1.f});
    Box("Near", {0.f, 0.f, 2.f}, {1.f, 1.f, 1.f});
    const Ray ray({0.f, 0.f, 0.f}, {0.f, 0.f, 1.f});
    // Joins the names in the order of the hits, so one string comparison checks the set, the order
    // and the count.
    const auto names = [](std::span<const RaycastHit> hits) {
        std::string out;
        for (const RaycastHit& h : hits) out += h.collider->gameObject().Name() + " ";
        return out;
    };
    std::array<RaycastHit, 8> hits{};
    // The near faces lie at 1.5, 3.5, 5.5 and 8.5, the third being the trigger's.
    int n = World().RaycastAll(ray, hits, 20.f, PhysicsWorld::AllLayers, QueryTriggers::Collide);
    EXPECT_EQ(names({hits.data(), static_cast<size_t>(n)}), "Near Middle Trigger Far ");
    for (int i = 1; i < n; ++i) EXPECT_LT(hits[i - 1].distance, hits[i].distance);

    n = World().RaycastAll(ray, hits, 20.f, PhysicsWorld::AllLayers, QueryTriggers::Ignore);
    EXPECT_EQ(names({hits.data(), static_cast<size_t>(n)}), "Near Middle Far ");

    // Far was created first, so a query that simply stopped once the buffer was full could return
    // it. The two nearest have to win instead.
    std::array<RaycastHit, 2> two{};
    n = World().RaycastAll(ray, two, 20.f);
    EXPECT_EQ(names({two.data(), static_cast<size_t>(n)}), "Near Middle ");

    RaycastHit nearest;
    // From z = 5 the trigger is the first thing ahead, at 5.5; ignoring it must let the ray go on
    // to Far rather than end there.
    ASSERT_TRUE(World().Raycast(Ray({0.f, 0.f, 5.f}, {0.f, 0.f, 1.f}), nearest, 20.f, PhysicsWorld::AllLayers,
                                QueryTriggers::Ignore));
    EXPECT_EQ(nearest.collider->gameObject().Name(), "Far");
}

TEST_F(PhysicsTest, LayerMask_SelectsWhatRaysHit_CollisionMatrixDoesNot) {
    Box("A", {0.f, 0.f, 2.f}, {1.f, 1.f, 1.f}, LayerA);
    Box("B", {0.f, 0.f, 4.f}, {1.f, 1.f, 1.f}, LayerB);
    // The matrix speaks of pairs of layers and a ray has none, so these two calls must not change
    // any result below.
    World().IgnoreLayerCollision(LayerA, LayerB);
    World().IgnoreLayerCollision(LayerA, 0);
    const Ray ray({0.f, 0.f, 0.f}, {0.f, 0.f, 1.f});
    struct Case {
        uint32_t mask;
        const char* first;
    };
    // The third mask lets both boxes through and the nearer one wins. The last names a layer with
    // no collider on it, so nothing may be found.
    for (const Case& c : {Case{1u << LayerA, "A"}, Case{1u << LayerB, "B"},
                          Case{(1u << LayerA) | (1u << LayerB), "A"}, Case{1u << 3, nullptr}}) {
        RaycastHit hit;
        const bool found = World().Raycast(ray, hit, 10.f, c.mask);
        EXPECT_EQ(found, c.first != nullptr) << "mask " << c.mask;
        if (found && c.first) {
            EXPECT_EQ(hit.collider->gameObject().Name(), c.first) << "mask " << c.mask;
        }
    }
}

TEST_F(PhysicsTest, LayerChangedAtRunTime_QueriesFollowAfterTheNextStep) {
    GameObject* go = Box("Box", {0.f, 0.f, 2.f}, {1.f, 1.f, 1.f}, LayerA);
    const Ray ray({0.f, 0.f, 0.f}, {0.f, 0.f, 1.f});
    EXPECT_TRUE(World().Raycast(ray, 10.f, 1u << LayerA));
    go->SetLayer(LayerB);
    Step();
    EXPECT_FALSE(World().Raycast(ray, 10.f, 1u << LayerA));
    EXPECT_TRUE(World().Raycast(ray, 10.f, 1u << LayerB));
}

TEST_F(PhysicsTest, CollisionMatrix_IgnoredPairRaisesNoTrigger_AndLayerChangeTakesEffect) {
    Box("Volume", {0.f, 0.f, 0.f}, {4.f, 4.f, 4.f}, LayerA, true);
    GameObject* body = Box("Body", {0.f, 0.f, 0.f}, {1.f, 1.f, 1.f}, LayerB);
    // Kinematic and without gravity, the body stays inside the volume, so only the layer rules can
    // start or end the contact.
    Body(body, false, true);
    auto* log = body->AddComponent<ContactLog>();
    World().IgnoreLayerCollision(LayerA, LayerB);
    Step(3);
    EXPECT_TRUE(log->events.empty());
    // Both are now on the same layer, which meets itself until the matrix says otherwise. One
    // enter over three steps shows that it is not raised again while the overlap lasts.
    body->SetLayer(LayerA);
    Step(3);
    EXPECT_EQ(log->Count("TriggerEnter"), 1);
    World().IgnoreLayerCollision(LayerA, LayerA);
    Step(3);
    EXPECT_EQ(log->Count("TriggerExit"), 1) << "a pair the matrix now ignores ends";
}

TEST_F(PhysicsTest, DegenerateQueries_HitNothing_NonFiniteOnesAreReported) {
    Box("Box", {0.f, 0.f, 2.f}, {1.f, 1.f, 1.f});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    RaycastHit hit;
    std::array<RaycastHit, 4> hits{};
    EXPECT_FALSE(World().Raycast(Ray({0.f, 0.f, 0.f}, {0.f, 0.f, 0.f}), hit, 10.f)) << "zero direction";
    EXPECT_FALSE(World().Raycast(Ray({0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}), hit, 0.f)) << "zero length";
    EXPECT_FALSE(World().Raycast(Ray({0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}), hit, -3.f)) << "negative length";
    EXPECT_EQ(World().BoxCastAll({0.f, 0.f, 0.f}, {0.2f, 0.2f, 0.2f}, {0.f, 0.f, 0.f}, hits), 0);
    // Zero or negative lengths and zero directions are finite input: they quietly find nothing and
    // log no error.
    EXPECT_TRUE(errors.empty());
    // Infinity is accepted as a length, though not as a position, as the OverlapSphere call below
    // shows.
    EXPECT_TRUE(World().Raycast(Ray({0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}), hit, inf))
        << "unbounded rays are fine";

    Ray bad;
    bad.origin = {nan, 0.f, 0.f};
    EXPECT_FALSE(World().Raycast(bad, hit, 10.f));
    EXPECT_FALSE(World().Raycast(Ray({0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}), hit, nan));
    EXPECT_EQ(World().RaycastAll(Ray({0.f, 0.f, 0.f}, {0.f, 0.f, 1.f}), hits, nan), 0);
    EXPECT_EQ(World().BoxCastAll({0.f, 0.f, 0.f}, {nan, 0.2f, 0.2f}, {0.f, 0.f, 1.f}, hits), 0);
    std::array<Collider*, 4> found{};
    EXPECT_EQ(World().OverlapSphere({inf, 0.f, 0.f}, 1.f, found), 0);
    // One report for each of the five calls above that were given a NaN or an infinite centre.
    EXPECT_EQ(errors.size(), 5u);
}

TEST_F(PhysicsTest, BoxCast_OrientationDecidesWhatTheBoxMeets) {
    // A wide flat box cast forward passes between two posts only when turned edge-on.
    Box("Left", {-1.5f, 0.f, 5.f}, {1.f, 1.f, 1.f});
    Box("Right", {1.5f, 0.f, 5.f}, {1.f, 1.f, 1.f});
    Box("Back", {0.f, 0.f, 10.f}, {4.f, 1.f, 1.f});
    // The posts leave a gap from x = -1 to 1. Unturned, the box reaches 1.5 to each side and
    // strikes them; turned a quarter, it is only 0.1 to each side and passes.
    const Vec3 half(1.5f, 0.2f, 0.1f);
    RaycastHit hit;
    ASSERT_TRUE(World().BoxCast({0.f, 0.f, 0.f}, half, {0.f, 0.f, 1.f}, hit, math::Identity, 20.f));
    // Left and Right are equally far, so the test does not say which of them comes first.
    EXPECT_NE(hit.collider->gameObject().Name(), "Back");
    // The posts' near face is at 4.5 and the box's front starts at 0.1, which leaves 4.4 to
    // travel.
    EXPECT_NEAR(hit.distance, 4.4f, 0.05f);
    ASSERT_TRUE(
        World().BoxCast({0.f, 0.f, 0.f}, half, {0.f, 0.f, 1.f}, hit, math::Euler(0.f, 90.f, 0.f), 20.f));
    EXPECT_EQ(hit.collider->gameObject().Name(), "Back");
    // Turned, the box reaches 1.5 forward, and Back's near face is at 9.5: 9.5 - 1.5 = 8.
    EXPECT_NEAR(hit.distance, 8.f, 0.05f);
    EXPECT_NEAR(hit.normal.z, -1.f, 0.05f);

    std::array<RaycastHit, 4> hits{};
    EXPECT_EQ(World().BoxCastAll({0.f, 0.f, 0.f}, half, {0.f, 0.f, 1.f}, hits, math::Identity, 20.f), 3);
    // Only the last entry is named, since the two posts before it tie.
    EXPECT_EQ(hits[2].collider->gameObject().Name(), "Back");
}

TEST_F(PhysicsTest, BoxCast_ReportsWhatItOverlapsAtTheStartAtDistanceZero) {
    Box("Under", {0.f, 0.f, 0.f}, {2.f, 0.2f, 2.f}, 0, true);
    RaycastHit hit;
    // The slab's top is at 0.1 and the cast box starts from -0.25 to 0.35, so they overlap before
    // any movement. Unlike a ray that starts inside a solid shape, a box cast reports this.
    ASSERT_TRUE(
        World().BoxCast({0.f, 0.05f, 0.f}, {0.3f, 0.3f, 0.3f}, {0.f, -1.f, 0.f}, hit, math::Identity, 10.f));
    EXPECT_EQ(hit.distance, 0.f);
    // The same cast without triggers finds nothing, which also shows that the cast above met the
    // trigger by default.
    EXPECT_FALSE(World().BoxCast({0.f, 0.05f, 0.f}, {0.3f, 0.3f, 0.3f}, {0.f, -1.f, 0.f}, hit, math::Identity,
                                 10.f, PhysicsWorld::AllLayers, QueryTriggers::Ignore));
}

TEST_F(PhysicsTest, OverlapBoxAndSphere_FindTheCollidersInside_ByMask) {
    Box("A", {0.f, 0.f, 0.f}, {1.f, 1.f, 1.f}, LayerA);
    Box("B", {2.f, 0.f, 0.f}, {1.f, 1.f, 1.f}, LayerB);
    Box("Far", {10.f, 0.f, 0.f}, {1.f, 1.f, 1.f}, LayerA);
    std::array<Collider*, 8> found{};
    // A ends at x = 0.5 and B begins at 1.5. A radius of 0.7 around x = 1 reaches from 0.3 to 1.7
    // and touches both, while 0.4 stays between them.
    EXPECT_EQ(World().OverlapSphere({1.f, 0.f, 0.f}, 0.7f, found), 2);
    EXPECT_EQ(World().OverlapSphere({1.f, 0.f, 0.f}, 0.7f, found, 1u << LayerB), 1);
    EXPECT_EQ(found[0]->gameObject().Name(), "B");
    EXPECT_EQ(World().OverlapSphere({1.f, 0.f, 0.f}, 0.4f, found), 0) << "between the boxes";
    // Long along x it spans the gap between the boxes; turned a quarter it fits inside the gap.
    EXPECT_EQ(World().OverlapBox({1.f, 0.f, 0.f}, {0.2f, 0.2f, 0.2f}, found), 0);
    EXPECT_EQ(World().OverlapBox({1.f, 0.f, 0.f}, {0.8f, 0.2f, 0.2f}, found), 2);
    EXPECT_EQ(World().OverlapBox({1.f, 0.f, 0.f}, {0.8f, 0.2f, 0.2f}, found, math::Euler(0.f, 90.f, 0.f)), 0);
    // Two colliders match but one slot is given, so the result counts entries written, not
    // matches. Which of the two is kept is left open.
    std::array<Collider*, 1> one{};
    EXPECT_EQ(World().OverlapBox({1.f, 0.f, 0.f}, {0.8f, 0.2f, 0.2f}, one), 1)
        << "the buffer bounds the answer";
}

TEST_F(PhysicsTest, MovedStaticCollider_QueriesAndBoundsFollow) {
    GameObject* go = Box("Gate", {0.f, 0.f, 2.f}, {1.f, 1.f, 1.f});
    const Ray ray({0.f, 0.f, 0.f}, {0.f, 0.f, 1.f});
    auto* box = go->GetComponent<BoxCollider>();
    EXPECT_EQ(box->WorldBounds().center, Vec3(0.f, 0.f, 2.f));
    go->transform().SetPosition({5.f, 0.f, 2.f});
    EXPECT_EQ(box->WorldBounds().center, Vec3(5.f, 0.f, 2.f)) << "bounds are those of the transform now";
    // The ray still hits the gate at its old place, while WorldBounds, read from the transform,
    // has already moved on.
    EXPECT_TRUE(World().Raycast(ray, 10.f)) << "queries see the last step until synced";
    World().SyncTransforms();
    EXPECT_FALSE(World().Raycast(ray, 10.f));
    go->transform().SetPosition({0.f, 0.f, 3.f});
    Step();
    RaycastHit hit;
    ASSERT_TRUE(World().Raycast(ray, hit, 10.f));
    // The centre is at 3 and the half depth 0.5, hence 2.5.
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
    go->transform().SetLocalScale({1.f, 1.f, 3.f});
    Step();
    ASSERT_TRUE(World().Raycast(ray, hit, 10.f));
    // Three times the depth gives a half depth of 1.5, so the near face comes forward to 1.5.
    EXPECT_NEAR(hit.distance, 1.5f, 1e-4f) << "a new scale rebuilds the shape";

    // Disabling takes effect at once: the ray below misses with no step or sync between.
    box->SetEnabled(false);
    EXPECT_EQ(box->WorldBounds(), Bounds()) << "a disabled collider reports empty bounds at the origin";
    EXPECT_FALSE(World().Raycast(ray, 10.f));
}

}  // namespace
}  // namespace physics_test
