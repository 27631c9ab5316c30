#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ColliderGrid.h"

namespace {

using namespace engine;

struct Found : ColliderGrid::BoxVisitor {
    std::vector<Collider*> colliders;
    void OnCandidate(Collider& collider) override { colliders.push_back(&collider); }
};

std::vector<Collider*> Overlapping(ColliderGrid& grid, const Vec3& min, const Vec3& max) {
    Found found;
    grid.Overlap(min, max, ~0u, true, found);
    return found.colliders;
}

// A collider that travels far (a long session of levels, a shot flying off) leaves empty cells
// behind; the grid drops them instead of growing for ever, and still answers for what stays.
TEST(ColliderGrid, ATravellingColliderLeavesNoTrailOfCells) {
    Scene scene;
    Collider* still = scene.CreateGameObject("Still")->AddComponent<BoxCollider>();
    Collider* traveller = scene.CreateGameObject("Traveller")->AddComponent<BoxCollider>();
    ColliderGrid grid(2.f);
    grid.Insert(still, Vec3(-0.5f), Vec3(0.5f), 1u, false);
    const int moving = grid.Insert(traveller, Vec3(10.f), Vec3(11.f), 1u, false);

    float x = 10.f;
    for (int step = 0; step < 100000; ++step) {
        x += 2.f;
        grid.Move(moving, Vec3(x, 10.f, 10.f), Vec3(x + 1.f, 11.f, 11.f));
    }
    EXPECT_LT(grid.CellCount(), 10000u) << "every cell the traveller crossed is still held";
    EXPECT_EQ(Overlapping(grid, Vec3(-1.f), Vec3(1.f)), std::vector<Collider*>{still});
    EXPECT_EQ(Overlapping(grid, Vec3(x, 10.f, 10.f), Vec3(x + 1.f, 11.f, 11.f)),
              std::vector<Collider*>{traveller});
    EXPECT_TRUE(Overlapping(grid, Vec3(50.f, 10.f, 10.f), Vec3(51.f, 11.f, 11.f)).empty());
}

// The grid only narrows the candidates: every query must answer what testing every collider would.
// A random level of boxes from a fraction of a cell to far wider than the level, rays from within a
// cell to unbounded, against a plain test of every box. Rays and boxes that graze within
// GridCaseTolerance are left out, where the two sums may round either way. (Braces around the random
// arguments, so that every compiler draws them in the same order.)
constexpr float GridCaseTolerance = 1e-3f;
constexpr int GridLayerA = 8;
constexpr int GridLayerB = 9;

struct GridCaseBox {
    GameObject* object = nullptr;
    Vec3 center{0.f};
    Vec3 half{0.f};
    int layer = 0;
    bool trigger = false;
    bool live = true;
};

struct GridCaseHit {
    const Collider* collider = nullptr;
    float distance = 0.f;
};

// The slab test of one box; false when the ray is too close to call.
bool ClearCut(const GridCaseBox& box, const Ray& ray, float maxDistance, bool& hit, float& distance) {
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    hit = false;
    for (int i = 0; i < 3; ++i) {
        const float o = ray.origin[i] - box.center[i], d = ray.direction[i], h = box.half[i];
        if (d == 0.f) {
            if (std::fabs(std::fabs(o) - h) < GridCaseTolerance) return false;
            if (std::fabs(o) > h) return true;
            continue;
        }
        float t0 = (-h - o) / d, t1 = (h - o) / d;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
    }
    if (std::fabs(enter - exit) < GridCaseTolerance || std::fabs(enter) < GridCaseTolerance ||
        std::fabs(enter - maxDistance) < GridCaseTolerance)
        return false;
    hit = enter <= exit && enter > 0.f && enter <= maxDistance;
    distance = enter;
    return true;
}

class ColliderGridQueryTest : public physics_test::PhysicsTest {
protected:
    void BuildLevel() {
        std::uniform_real_distribution<float> place(-40.f, 40.f), height(-4.f, 4.f), small(0.1f, 1.6f),
            large(18.f, 70.f), unit(0.f, 1.f);
        for (int i = 0; i < 160; ++i) {
            GridCaseBox box;
            box.center = {place(rng_), height(rng_), place(rng_)};
            const float kind = unit(rng_);
            if (kind < 0.6f)
                box.half = Vec3{small(rng_), small(rng_), small(rng_)} * 0.5f;
            else if (kind < 0.8f)
                box.half = {1.5f, 1.f, 0.05f};  // a gate: a few cells wide, thin
            else
                box.half = Vec3{large(rng_), small(rng_), large(rng_)} * 0.5f;  // a road piece
            Add(box);
        }
        GridCaseBox plane;  // wider than the grid's coarse cells can list
        plane.center = {0.f, -12.f, 0.f};
        plane.half = {900.f, 0.5f, 900.f};
        Add(plane);
    }

    void Add(GridCaseBox box) {
        box.layer = unit_(rng_) < 0.5f ? GridLayerA : GridLayerB;
        box.trigger = unit_(rng_) < 0.25f;
        box.object =
            Box("Box" + std::to_string(boxes_.size()), box.center, box.half * 2.f, box.layer, box.trigger);
        boxes_.push_back(box);
    }

    // Moves a third of the boxes, destroys a few, and lets the world see it.
    void Shuffle() {
        std::uniform_real_distribution<float> shift(-6.f, 6.f);
        for (size_t i = 0; i + 1 < boxes_.size(); i += 3) {
            GridCaseBox& box = boxes_[i];
            if (!box.live) continue;
            box.center += Vec3{shift(rng_), shift(rng_) * 0.2f, shift(rng_)};
            box.object->transform().SetPosition(box.center);
        }
        for (size_t i = 1; i + 1 < boxes_.size(); i += 7) {
            if (!boxes_[i].live) continue;
            scene.DestroyImmediate(boxes_[i].object);
            boxes_[i].live = false;
        }
        World().SyncTransforms();
    }

    Ray RandomRay() {
        std::uniform_real_distribution<float> place(-45.f, 45.f), height(-14.f, 6.f), axis(-1.f, 1.f);
        const Vec3 origin{place(rng_), height(rng_), place(rng_)};
        Vec3 direction{axis(rng_), axis(rng_), axis(rng_)};
        if (unit_(rng_) < 0.3f) {  // along an axis, as most of the game's rays are
            const int keep = static_cast<int>(unit_(rng_) * 2.999f);
            for (int i = 0; i < 3; ++i)
                if (i != keep) direction[i] = 0.f;
        }
        if (glm::length(direction) < 0.1f) direction = {0.f, 0.f, 1.f};
        return {origin, glm::normalize(direction)};
    }

    // Every query that can be called at all answers as the plain test does.
    void CheckRays(int count) {
        constexpr std::array<float, 4> Lengths{0.15f, 3.f, 40.f, PhysicsWorld::Infinity};
        const std::array<uint32_t, 3> masks{PhysicsWorld::AllLayers, 1u << GridLayerA, 1u << GridLayerB};
        int checked = 0;
        for (int r = 0; r < count; ++r) {
            const Ray ray = RandomRay();
            const float length = Lengths[static_cast<size_t>(r) % Lengths.size()];
            const uint32_t mask = masks[static_cast<size_t>(r / 4) % masks.size()];
            const bool triggers = r % 2 == 0;
            std::vector<GridCaseHit> expected;
            bool clear = true;
            for (const GridCaseBox& box : boxes_) {
                if (!box.live || !(mask & (1u << box.layer)) || (box.trigger && !triggers)) continue;
                bool hit = false;
                float distance = 0.f;
                if (!ClearCut(box, ray, length, hit, distance)) {
                    clear = false;
                    break;
                }
                if (hit) expected.push_back({box.object->GetComponent<Collider>(), distance});
            }
            if (!clear) continue;
            ++checked;
            std::sort(expected.begin(), expected.end(),
                      [](const GridCaseHit& a, const GridCaseHit& b) { return a.distance < b.distance; });
            const QueryTriggers which = triggers ? QueryTriggers::Collide : QueryTriggers::Ignore;
            std::array<RaycastHit, 200> hits{};
            const int n = World().RaycastAll(ray, hits, length, mask, which);
            ASSERT_EQ(n, static_cast<int>(expected.size())) << "ray " << r;
            for (int i = 0; i < n; ++i) {
                EXPECT_EQ(hits[i].collider, expected[i].collider) << "ray " << r << " hit " << i;
                EXPECT_NEAR(hits[i].distance, expected[i].distance, 1e-3f) << "ray " << r << " hit " << i;
            }
            EXPECT_EQ(World().Raycast(ray, length, mask, which), !expected.empty()) << "ray " << r;
            RaycastHit nearest;
            ASSERT_EQ(World().Raycast(ray, nearest, length, mask, which), !expected.empty()) << "ray " << r;
            if (!expected.empty()) {
                EXPECT_EQ(nearest.collider, expected.front().collider) << "ray " << r;
            }
        }
        EXPECT_GT(checked, count / 2) << "too few rays clear of every box to say much";
    }

    void CheckOverlaps(int count) {
        std::uniform_real_distribution<float> place(-45.f, 45.f), height(-14.f, 6.f), size(0.05f, 12.f);
        for (int q = 0; q < count; ++q) {
            const Vec3 center{place(rng_), height(rng_), place(rng_)};
            const Vec3 half = Vec3{size(rng_), size(rng_) * 0.3f, size(rng_)} * (q % 5 == 0 ? 8.f : 1.f);
            std::vector<const Collider*> expected;
            bool clear = true;
            for (const GridCaseBox& box : boxes_) {
                if (!box.live) continue;
                const Vec3 gap = glm::abs(box.center - center) - (box.half + half);
                // The overlap test of the shapes themselves is looser for large shapes.
                const float tolerance = GridCaseTolerance * (1.f + 0.2f * std::max({half.x, half.y, half.z}));
                if (std::fabs(std::max({gap.x, gap.y, gap.z})) < tolerance) {
                    clear = false;
                    break;
                }
                if (gap.x < 0.f && gap.y < 0.f && gap.z < 0.f)
                    expected.push_back(box.object->GetComponent<Collider>());
            }
            if (!clear) continue;
            std::array<Collider*, 200> found{};
            const int n = World().OverlapBox(center, half, found);
            std::vector<const Collider*> got(found.begin(), found.begin() + n);
            std::sort(got.begin(), got.end());
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(got, expected) << "box " << q;
        }
    }

private:
    std::mt19937 rng_{77};
    std::uniform_real_distribution<float> unit_{0.f, 1.f};
    std::vector<GridCaseBox> boxes_;
};

TEST_F(ColliderGridQueryTest, RaysAndOverlapsFindWhatEveryBoxTestedInTurnFinds_AlsoAfterMovesAndRemovals) {
    BuildLevel();
    CheckRays(3000);
    CheckOverlaps(500);
    Shuffle();
    CheckRays(3000);
    CheckOverlaps(500);
}

// Short rays take their own ways through the grid: one cell, or the few between their ends. The
// nearest hit they report is the first entry of the full sorted list, and a miss leaves the hit alone.
class ColliderGridShortRayTest : public physics_test::PhysicsTest {};

TEST_F(ColliderGridShortRayTest, OneCellOrAFew_ReportTheNearestHitOfTheFullList) {
    Box("Positive", {1.f, 1.f, 1.5f}, Vec3(1.f));
    Box("Negative", {-1.f, -1.f, -1.5f}, Vec3(1.f));
    Box("Neighbour", {5.f, 1.f, 4.5f}, Vec3(1.f));  // in the next cell along z from the ray's start
    Box("TieA", {9.f, 1.f, 1.5f}, Vec3(1.f));
    Box("TieB", {9.f, 1.f, 1.5f}, Vec3(1.f));
    Box("Gate", {13.f, 1.f, 1.5f}, Vec3(1.f), 0, true);
    World().SyncTransforms();
    struct Case {
        const char* what;
        Vec3 origin;
        Vec3 direction;
        float length;
        QueryTriggers triggers;
        const char* expected;  // nullptr for no hit
        float distance;
    };
    const Case cases[] = {
        {"one cell", {1.f, 1.f, 0.6f}, {0.f, 0.f, 1.f}, 0.5f, QueryTriggers::Collide, "Positive", 0.4f},
        {"one negative cell",
         {-1.f, -1.f, -0.6f},
         {0.f, 0.f, -1.f},
         0.5f,
         QueryTriggers::Collide,
         "Negative",
         0.4f},
        {"short of the box",
         {-1.f, -1.f, -0.6f},
         {0.f, 0.f, -1.f},
         0.35f,
         QueryTriggers::Collide,
         nullptr,
         0.f},
        {"ends on the face",
         {1.f, 1.f, 0.6f},
         {0.f, 0.f, 1.f},
         0.4f,
         QueryTriggers::Collide,
         "Positive",
         0.4f},
        {"into the next cell",
         {5.f, 1.f, 3.8f},
         {0.f, 0.f, 1.f},
         0.5f,
         QueryTriggers::Collide,
         "Neighbour",
         0.2f},
        {"starts inside", {1.f, 1.f, 1.5f}, {0.f, 0.f, 1.f}, 0.3f, QueryTriggers::Collide, nullptr, 0.f},
        {"along -x", {1.8f, 1.f, 1.5f}, {-1.f, 0.f, 0.f}, 0.5f, QueryTriggers::Collide, "Positive", 0.3f},
        {"equally near: the first made",
         {9.f, 1.f, 0.6f},
         {0.f, 0.f, 1.f},
         0.5f,
         QueryTriggers::Collide,
         "TieA",
         0.4f},
        {"trigger taken", {13.f, 1.f, 0.8f}, {0.f, 0.f, 1.f}, 0.5f, QueryTriggers::Collide, "Gate", 0.2f},
        {"trigger left out", {13.f, 1.f, 0.8f}, {0.f, 0.f, 1.f}, 0.5f, QueryTriggers::Ignore, nullptr, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ray ray;
        ray.origin = c.origin;
        ray.direction = c.direction;
        std::array<RaycastHit, 8> all{};
        const int n = World().RaycastAll(ray, all, c.length, PhysicsWorld::AllLayers, c.triggers);
        RaycastHit hit;
        hit.distance = -1.f;
        const bool found = World().Raycast(ray, hit, c.length, PhysicsWorld::AllLayers, c.triggers);
        ASSERT_EQ(found, c.expected != nullptr);
        ASSERT_EQ(n > 0, found);
        if (!found) {
            EXPECT_EQ(hit.collider, nullptr);
            EXPECT_EQ(hit.distance, -1.f);
            continue;
        }
        EXPECT_EQ(hit.collider->gameObject().Name(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-5f);
        EXPECT_EQ(hit.collider, all[0].collider);
        EXPECT_EQ(hit.distance, all[0].distance);
        EXPECT_EQ(hit.point, all[0].point);
        EXPECT_EQ(hit.normal, all[0].normal);
    }
}

}  // namespace
