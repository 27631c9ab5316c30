/*
 * Checks how colliders and bodies are set up: from JSON templates, through the class registry, and
 * by setters in code. The template tests add a description to a library, instantiate it into the
 * scene and read the fields back, then ask the physics world what it holds. Shape data that can't
 * be used must be reported as an error and keep the collider out of the world until it is
 * corrected. The last tests cover mesh validation and world bounds directly.
 */
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/TemplateLibrary.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsClasses.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {
namespace {

class ColliderTemplateTest : public PhysicsTest {
protected:
    // Runs again for each test on the one shared registry, so repeated registration must not list
    // a class twice; the order test below would fail if it did.
    ColliderTemplateTest() { RegisterPhysicsClasses(ClassRegistry::Instance()); }
    // No template is read from this directory; the tests supply theirs through Add().
    TemplateLibrary library{"/nonexistent"};
};

TEST_F(ColliderTemplateTest, TemplatesBuildEveryPhysicsClassWithItsFields) {
    // The children give no position, so they all sit at the gate's origin, z = 5. The colliders
    // overlap there, which matters for the ray at the end of the test.
    library.Add("Piece", nlohmann::json::parse(R"({
        "name": "Gate", "position": [0, 0, 5],
        "components": [{"type": "engine.BoxCollider", "size": [3, 2, 0.1], "center": [0, 1, 0], "isTrigger": true}],
        "children": [
            {"name": "Die", "components": [
                {"type": "engine.BoxCollider"},
                {"type": "engine.Rigidbody", "mass": 2, "drag": 0.5, "angularDrag": 0.1, "isKinematic": true,
                 "useGravity": false}]},
            {"name": "Ball", "components": [
                {"type": "engine.SphereCollider", "radius": 0.25},
                {"type": "engine.CapsuleCollider", "radius": 0.2, "height": 1, "direction": 2}]},
            {"name": "Player", "components": [
                {"type": "engine.CharacterController", "radius": 0.3, "height": 1.8, "center": [0, 0.9, 0],
                 "skinWidth": 0.01, "slopeLimit": 30}]},
            {"name": "Road", "components": [{"type": "engine.MeshCollider", "convex": true}]}
        ]
    })"));
    GameObject* gate = library.Instantiate("Piece", scene);
    ASSERT_NE(gate, nullptr);
    // The message is only evaluated when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(errors.empty()) << errors.front();

    auto* box = gate->GetComponent<BoxCollider>();
    EXPECT_TRUE(box->IsTrigger());
    EXPECT_EQ(box->Size(), Vec3(3.f, 2.f, 0.1f));
    EXPECT_TRUE(box->InWorld());
    const Bounds bounds = box->WorldBounds();
    // The collider's centre (0, 1, 0) is added to the object's position (0, 0, 5).
    EXPECT_NEAR(glm::length(bounds.center - Vec3(0.f, 1.f, 5.f)), 0.f, 1e-5f);
    EXPECT_NEAR(glm::length(bounds.Size() - Vec3(3.f, 2.f, 0.1f)), 0.f, 1e-4f);

    auto* body = gate->transform().Find("Die")->gameObject().GetComponent<Rigidbody>();
    EXPECT_EQ(body->Mass(), 2.f);
    EXPECT_EQ(body->Drag(), 0.5f);
    EXPECT_FLOAT_EQ(body->AngularDrag(), 0.1f);
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_FALSE(body->UseGravity());
    // The template lists the box before the body, so the box must also find a body that comes
    // after it on the same object.
    EXPECT_EQ(gate->transform().Find("Die")->gameObject().GetComponent<BoxCollider>()->AttachedRigidbody(),
              body);

    GameObject& ball = gate->transform().Find("Ball")->gameObject();
    EXPECT_EQ(ball.GetComponent<SphereCollider>()->Radius(), 0.25f);
    EXPECT_EQ(ball.GetComponent<CapsuleCollider>()->Direction(), 2);
    EXPECT_FLOAT_EQ(ball.GetComponent<CapsuleCollider>()->Height(), 1.f);

    auto* cc = gate->transform().Find("Player")->gameObject().GetComponent<CharacterController>();
    EXPECT_FLOAT_EQ(cc->Radius(), 0.3f);
    EXPECT_FLOAT_EQ(cc->SkinWidth(), 0.01f);
    EXPECT_FLOAT_EQ(cc->SlopeLimit(), 30.f);
    EXPECT_EQ(cc->Center(), Vec3(0.f, 0.9f, 0.f));

    auto* mesh = gate->transform().Find("Road")->gameObject().GetComponent<MeshCollider>();
    // The field is kept although there is no mesh to apply it to yet.
    EXPECT_TRUE(mesh->Convex());
    EXPECT_FALSE(mesh->InWorld()) << "no mesh yet";

    RaycastHit hit;
    // The gate reaches from y = 0 to 2 and the player's capsule only up to 1.8, so at 1.9 the ray
    // meets the gate's face at z = 4.95. The gate is a trigger, so this also shows that a ray
    // takes triggers by default.
    ASSERT_TRUE(World().Raycast(Ray({0.f, 1.9f, 0.f}, {0.f, 0.f, 1.f}), hit, 10.f));  // above the player
    EXPECT_EQ(hit.collider, box);
}

TEST_F(ColliderTemplateTest, UnusableShapeFields_AreReported_TheColliderStaysInert) {
    // Each of the first three has one unusable value: a negative size, a zero radius and a
    // direction of 5. The fourth shows that a faulty sibling doesn't stop a good one from joining.
    library.Add("Bad", nlohmann::json::parse(R"({
        "name": "Bad",
        "children": [
            {"name": "Box", "components": [{"type": "engine.BoxCollider", "size": [-1, 1, 1]}]},
            {"name": "Sphere", "components": [{"type": "engine.SphereCollider", "radius": 0}]},
            {"name": "Capsule", "components": [{"type": "engine.CapsuleCollider", "direction": 5}]},
            {"name": "Good", "components": [{"type": "engine.BoxCollider"}]}
        ]
    })"));
    GameObject* root = library.Instantiate("Bad", scene);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(errors.size(), 3u);
    for (const char* name : {"Box", "Sphere", "Capsule"}) {
        // Looked up by the base class, so one loop serves all three shapes.
        const auto* c = root->transform().Find(name)->gameObject().GetComponent<Collider>();
        EXPECT_FALSE(c->InWorld()) << name;
        EXPECT_EQ(c->WorldBounds(), Bounds()) << name;
    }
    // Only "Good" is counted; the inert colliders exist as components but not in the world.
    EXPECT_EQ(World().ColliderCount(), 1u);
    // Stepping must also work while inert colliders are in the scene.
    Step(3);
    // Fixed through its setter, a collider joins the world.
    root->transform().Find("Sphere")->gameObject().GetComponent<SphereCollider>()->SetRadius(0.5f);
    EXPECT_EQ(World().ColliderCount(), 2u);
}

TEST_F(ColliderTemplateTest, RegistryListsTheColliderClassesInOrder) {
    std::vector<std::string> names;
    // The prefix test keeps only the engine's own classes, so collider classes registered under
    // other names don't disturb the list.
    for (const ClassInfo* info : ClassRegistry::Instance().SubclassesOf<Collider>())
        if (info->name.rfind("engine.", 0) == 0) names.push_back(info->name);
    // The order is part of the check, not just the set of names. CharacterController appears
    // because it is itself a Collider, while Rigidbody is not and is looked up separately.
    EXPECT_EQ(names, (std::vector<std::string>{"engine.BoxCollider", "engine.SphereCollider",
                                               "engine.CapsuleCollider", "engine.MeshCollider",
                                               "engine.CharacterController"}));
    EXPECT_NE(ClassRegistry::Instance().Find("engine.Rigidbody"), nullptr);
}

TEST_F(PhysicsTest, MeshCollider_DamagedMeshRefused_GoodMeshJoins) {
    GameObject* go = scene.CreateGameObject("Road");
    auto* collider = go->AddComponent<MeshCollider>();
    auto damaged = std::make_shared<MeshData>();
    damaged->positions = {{0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}, {0.f, 0.f, 1.f}};
    // Index 7 points past the three vertices, whose valid indices are 0 to 2.
    damaged->submeshes[0] = {0, 1, 7};
    collider->SetMesh(damaged);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_FALSE(collider->InWorld());

    // A road strip 4 wide and 10 long.
    auto road = std::make_shared<MeshData>();
    road->positions = {{-2.f, 0.f, 0.f}, {2.f, 0.f, 0.f}, {-2.f, 0.f, 10.f}, {2.f, 0.f, 10.f}};
    // Two triangles share the diagonal from vertex 1 to vertex 2. Both are wound so that their
    // edge cross product points up, towards +y.
    road->submeshes[0] = {0, 2, 1, 1, 2, 3};
    // The same collider is used again: a refused mesh must not keep a good one from being accepted
    // later.
    collider->SetMesh(road);
    ASSERT_TRUE(collider->InWorld());
    RaycastHit hit;
    ASSERT_TRUE(World().Raycast(Ray({1.f, 3.f, 5.f}, {0.f, -1.f, 0.f}), hit, 10.f));
    EXPECT_NEAR(hit.distance, 3.f, 1e-3f);
    // The absolute value accepts a normal on either side of the face; only its being vertical is
    // checked.
    EXPECT_NEAR(std::fabs(hit.normal.y), 1.f, 1e-3f);

    // A dynamic body falls onto the road mesh and stays on it.
    GameObject* box = Box("Box", {0.f, 2.f, 5.f}, {1.f, 1.f, 1.f});
    // The box is centred on (0, 5), the middle of the shared diagonal, so it comes down on both
    // triangles. With sides of 1 it rests with its centre at 0.5.
    Body(box);
    Step(100);
    EXPECT_NEAR(box->transform().Position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, WorldBounds_RotatedBoxGrows_InactiveObjectIsEmpty) {
    GameObject* go = Box("Box", {1.f, 2.f, 3.f}, {2.f, 2.f, 2.f});
    go->transform().SetRotation(math::Euler(0.f, 45.f, 0.f));
    const Bounds b = go->GetComponent<BoxCollider>()->WorldBounds();
    // Turned 45 degrees about y, the square of half side 1 reaches its corner distance, the root
    // of 2 or about 1.414, along x. The height is unchanged, as the turn is about y.
    EXPECT_NEAR(b.extents.x, std::sqrt(2.f), 1e-4f);
    EXPECT_NEAR(b.extents.y, 1.f, 1e-4f);
    go->SetActive(false);
    // An inactive object gives default bounds, not the last ones it had.
    EXPECT_EQ(go->GetComponent<BoxCollider>()->WorldBounds(), Bounds());
}

}  // namespace
}  // namespace physics_test
