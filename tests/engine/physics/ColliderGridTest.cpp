#include <gtest/gtest.h>

#include <vector>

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

}  // namespace
