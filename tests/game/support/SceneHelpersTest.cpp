/*
 * Checks the scene helpers: setters for one transform component, destruction of children,
 * component lookup up the parent chain, merged renderer bounds and a box test that ignores height.
 * Each test builds a small scene of its own, calls one helper and compares the result with values
 * worked out by hand. Destruction takes two stages, so the scene must be flushed before the
 * objects are really gone.
 */
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/RendererComponent.h"
#include "game/support/GenericUtilities.h"
#include "game/support/SceneObjectExtensionMethods.h"

namespace {

using engine::Vec3;

// Compares within 1e-5, because world values pass through the parent's scale and offset. The label
// tells which case failed, and all three components are checked even if the first differs.
void ExpectVec3(const Vec3& actual, const Vec3& expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

// A child under a moved, scaled parent, so world and local values differ.
engine::Transform& MakeChild(engine::Scene& scene) {
    engine::GameObject* parent = scene.CreateGameObject("Parent");
    parent->transform().SetPosition({10.f, 0.f, 0.f});
    parent->transform().SetLocalScale({2.f, 2.f, 2.f});
    engine::GameObject* child = scene.CreateGameObject("Child", &parent->transform());
    // Under the parent this becomes the world position 10 + 2 * 1 = 12, 0 + 2 * 2 = 4 and 0 + 2 *
    // 3 = 6.
    child->transform().SetLocalPosition({1.f, 2.f, 3.f});
    child->transform().SetLocalScale({1.f, 2.f, 3.f});
    return child->transform();
}

TEST(TransformSetters, ReplaceOneComponentAndKeepTheOthers) {
    engine::Scene scene;
    using Setter = void (*)(engine::Transform&, float);
    // One setter with the value to read back. The two flags pick the getter, and scale is tested
    // first, so world matters only for positions.
    struct Case {
        const char* name;
        Setter set;
        bool world;
        bool scale;
        Vec3 expected;
    };
    // Each case writes -5 and expects the other two components as MakeChild left them. World cases
    // start from (12, 4, 6) and local ones from (1, 2, 3), so a setter working in the wrong space
    // gives a different result.
    const Case cases[] = {
        {"SetPositionX", GenericUtilities::SetPositionX, true, false, {-5.f, 4.f, 6.f}},
        {"SetPositionY", GenericUtilities::SetPositionY, true, false, {12.f, -5.f, 6.f}},
        {"SetPositionZ", GenericUtilities::SetPositionZ, true, false, {12.f, 4.f, -5.f}},
        {"SetLocalPositionX", GenericUtilities::SetLocalPositionX, false, false, {-5.f, 2.f, 3.f}},
        {"SetLocalPositionY", GenericUtilities::SetLocalPositionY, false, false, {1.f, -5.f, 3.f}},
        {"SetLocalPositionZ", GenericUtilities::SetLocalPositionZ, false, false, {1.f, 2.f, -5.f}},
        {"SetLocalScaleX", GenericUtilities::SetLocalScaleX, false, true, {-5.f, 2.f, 3.f}},
        {"SetLocalScaleY", GenericUtilities::SetLocalScaleY, false, true, {1.f, -5.f, 3.f}},
        {"SetLocalScaleZ", GenericUtilities::SetLocalScaleZ, false, true, {1.f, 2.f, -5.f}},
    };
    for (const Case& c : cases) {
        // A fresh child for each case, so that one setter's change can't leak into the next.
        engine::Transform& t = MakeChild(scene);
        ASSERT_NO_FATAL_FAILURE(ExpectVec3(t.Position(), {12.f, 4.f, 6.f}, "fixture"));
        c.set(t, -5.f);
        const Vec3 actual = c.scale ? t.LocalScale() : c.world ? t.Position() : t.LocalPosition();
        ExpectVec3(actual, c.expected, c.name);
    }
}

// Destroyed objects count as dead at once but stay in memory until the flush, so code still
// running in the same frame can finish with them.
TEST(DestroyAllChildren, DestroysEveryChildAtTheEndOfTheFrame) {
    engine::Scene scene;
    engine::GameObject* parent = scene.CreateGameObject("Parent");
    engine::GameObject* a = scene.CreateGameObject("A", &parent->transform());
    engine::GameObject* b = scene.CreateGameObject("B", &parent->transform());
    scene.CreateGameObject("Grandchild", &b->transform());
    // Handles rather than plain pointers, since they can still be asked about an object after it
    // has been freed.
    const engine::Handle<engine::GameObject> handles[] = {a, b};

    GenericUtilities::DestroyAllChildren(parent->transform());
    for (const auto& h : handles) {
        EXPECT_TRUE(h.Get()) << "still readable until the end of the frame";
        EXPECT_FALSE(h.Alive());
    }
    scene.FlushDestroyed();
    for (const auto& h : handles) EXPECT_FALSE(h.Get());
    EXPECT_EQ(parent->transform().ChildCount(), 0u);
    // Four objects were made and only the parent is left, which also proves that the grandchild
    // went along with B.
    EXPECT_EQ(scene.ObjectCount(), 1u);
}

// A component without behaviour, used just as something to look for.
struct Marker : engine::Component {};

TEST(TryGetComponentInParent, FindsOnSelfOrNearestAncestor) {
    engine::Scene scene;
    engine::GameObject* root = scene.CreateGameObject("Root");
    auto* rootMarker = root->AddComponent<Marker>();
    engine::GameObject* middle = scene.CreateGameObject("Middle", &root->transform());
    engine::GameObject* leaf = scene.CreateGameObject("Leaf", &middle->transform());

    Marker* found = nullptr;
    // Neither the leaf nor the middle object has a marker yet, so the search has to climb two
    // levels.
    EXPECT_TRUE(SceneObjectExtensionMethods::TryGetComponentInParent(*leaf, found));
    EXPECT_EQ(found, rootMarker);

    auto* middleMarker = middle->AddComponent<Marker>();
    EXPECT_TRUE(SceneObjectExtensionMethods::TryGetComponentInParent(*leaf, found));
    EXPECT_EQ(found, middleMarker) << "the nearest one wins";

    engine::GameObject* stray = scene.CreateGameObject("Stray");
    // The pointer still holds the middle marker from the lookup before; a failed search must reset
    // it to null and not leave the old result behind.
    EXPECT_FALSE(SceneObjectExtensionMethods::TryGetComponentInParent(*stray, found));
    EXPECT_EQ(found, nullptr);
}

// Draws nothing; answers a fixed world box.
struct BoxRenderer : engine::RendererComponent {
    explicit BoxRenderer(engine::Bounds box) : box(box) {}
    void Submit(engine::RenderQueue&) override {}
    // The box is taken as world space already, so object positions play no part in the totals
    // below.
    engine::Bounds WorldBounds() const override { return box; }
    engine::Bounds box;
};

TEST(CalculateCumulativeRendererBounds, EnclosesEveryActiveRendererBelowTheObject) {
    engine::Scene scene;
    engine::GameObject* root = scene.CreateGameObject("Root");
    root->AddComponent<BoxRenderer>(engine::Bounds::FromMinMax({0.f, 0.f, 0.f}, {1.f, 1.f, 1.f}));
    engine::GameObject* child = scene.CreateGameObject("Child", &root->transform());
    child->AddComponent<BoxRenderer>(engine::Bounds::FromMinMax({-3.f, 2.f, 0.5f}, {-2.f, 5.f, 4.f}));
    engine::GameObject* hidden = scene.CreateGameObject("Hidden", &root->transform());
    // Far outside the other boxes, as is the disabled one below, so that counting either by
    // mistake would move a corner of the total by a long way.
    hidden->AddComponent<BoxRenderer>(engine::Bounds::FromMinMax({50.f, 50.f, 50.f}, {60.f, 60.f, 60.f}));
    hidden->SetActive(false);
    scene.CreateGameObject("Disabled", &root->transform())
        ->AddComponent<BoxRenderer>(engine::Bounds::FromMinMax({-90.f, 0.f, 0.f}, {-80.f, 1.f, 1.f}))
        ->SetEnabled(false);

    const engine::Bounds total = GenericUtilities::CalculateCumulativeRendererBounds(*root);
    // Component by component: the lowest x is -3 from the child, while the lowest y and z are 0
    // from the root. The highest x is 1 from the root, and the highest y and z are 5 and 4 from
    // the child.
    ExpectVec3(total.Min(), {-3.f, 0.f, 0.f}, "min");
    ExpectVec3(total.Max(), {1.f, 5.f, 4.f}, "max");
    // Starting from the child leaves its parent's box out, as the search only goes downwards.
    EXPECT_EQ(GenericUtilities::CalculateCumulativeRendererBounds(*child).Min(), (Vec3{-3.f, 2.f, 0.5f}));
}

TEST(CalculateCumulativeRendererBounds, NoRendererGivesAZeroBoxAtTheOrigin) {
    engine::Scene scene;
    engine::GameObject* empty = scene.CreateGameObject("Empty");
    // Away from the origin, so a result centred on the object itself would fail.
    empty->transform().SetPosition({4.f, 5.f, 6.f});
    const engine::Bounds total = GenericUtilities::CalculateCumulativeRendererBounds(*empty);
    EXPECT_EQ(total.center, Vec3(0.f));
    EXPECT_EQ(total.extents, Vec3(0.f));
}

TEST(Contains2D, IgnoresHeight) {
    const engine::Bounds box = engine::Bounds::FromMinMax({-1.f, 0.f, 2.f}, {1.f, 1.f, 4.f});
    // Only x from -1 to 1 and z from 2 to 4 matter, with the edges counted as inside. Heights of
    // 100 and -50 therefore pass, while x 1.01 or z 1.99 fails.
    const std::pair<Vec3, bool> cases[] = {
        {{0.f, 100.f, 3.f}, true},  {{-1.f, -50.f, 2.f}, true}, {{1.f, 0.f, 4.f}, true},
        {{1.01f, 0.f, 3.f}, false}, {{0.f, 0.f, 1.99f}, false},
    };
    for (const auto& [point, inside] : cases)
        EXPECT_EQ(GenericUtilities::Contains2D(box, point), inside)
            << point.x << ", " << point.y << ", " << point.z;
}

}  // namespace
