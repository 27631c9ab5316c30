#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/core/Scene.h"

using namespace engine;

namespace {

// Random edits, reads and reparents on a small forest, checked after each step against what the
// readers of the versions rely on: a transform's Version moves exactly when something on its chain
// of parents was set or reparented, SubtreeLocalVersion moves on the set transform and above it, and
// the cached world matrix is the product of the local values up the chain and its cached inverse
// undoes it. The reads leave some chains half cached, where a stale-marking walk that stops early
// would go wrong, and leave inverses cached that a later edit up the chain must replace.
TEST(TransformTest, VersionsAndWorldMatricesFollowEveryEditOnTheChain) {
    Scene scene;
    std::vector<Transform*> nodes;
    const auto add = [&](int parent) {
        GameObject* go = scene.CreateGameObject("n" + std::to_string(nodes.size()),
                                                parent >= 0 ? nodes[size_t(parent)] : nullptr);
        nodes.push_back(&go->transform());
    };
    // Two roots: a chain of four with a side branch, and a pair; one lone root.
    for (int parent : {-1, 0, 1, 2, 0, -1, 5, -1}) add(parent);

    std::mt19937 rng(7);
    const auto pick = [&] { return nodes[std::uniform_int_distribution<size_t>(0, nodes.size() - 1)(rng)]; };
    std::uniform_real_distribution<float> value(-2.f, 2.f);
    const auto expectedWorld = [](const Transform& t) {
        Mat4 world{1.f};
        for (const Transform* p = &t; p; p = p->Parent())
            world = math::TRS(p->LocalPosition(), p->LocalRotation(), p->LocalScale()) * world;
        return world;
    };

    std::vector<uint64_t> versions(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i) versions[i] = nodes[i]->Version();
    for (int step = 0; step < 2000; ++step) {
        Transform* target = pick();
        const uint64_t latest = Transform::LatestVersion();
        bool changed = true;
        switch (step % 4) {
            case 0:
                target->SetLocalPosition({value(rng), value(rng), value(rng)});
                break;
            case 1:
                if (step % 8 == 1)
                    target->SetLocalRotation(math::Euler(30.f * value(rng), 90.f * value(rng), 0.f));
                else
                    target->SetLocalScale(Vec3(1.f + 0.2f * value(rng)));
                break;
            case 2: {
                // Reads clean the target and its parents only.
                const Mat4 world = target->LocalToWorldMatrix();
                const Mat4 expected = expectedWorld(*target);
                for (int c = 0; c < 4; ++c)
                    for (int r = 0; r < 4; ++r)
                        ASSERT_NEAR(world[c][r], expected[c][r], 1e-3f) << "step " << step;
                const Mat4 roundTrip = target->WorldToLocalMatrix() * expected;
                for (int c = 0; c < 4; ++c)
                    for (int r = 0; r < 4; ++r)
                        ASSERT_NEAR(roundTrip[c][r], c == r ? 1.f : 0.f, 1e-3f) << "step " << step;
                changed = false;
                break;
            }
            default: {
                Transform* parent = step % 3 == 0 ? nullptr : pick();
                if (parent && parent->IsChildOf(*target)) parent = nullptr;  // a cycle is refused
                changed = parent != target->Parent();
                target->SetParent(parent, step % 2 == 0);
                break;
            }
        }
        for (size_t i = 0; i < nodes.size(); ++i) {
            const bool onChain = changed && nodes[i]->IsChildOf(*target);
            EXPECT_EQ(nodes[i]->Version() != versions[i], onChain) << "step " << step << " node " << i;
            versions[i] = nodes[i]->Version();
            const bool setBelow = changed && target->IsChildOf(*nodes[i]);
            EXPECT_EQ(nodes[i]->SubtreeLocalVersion() > latest, setBelow) << "step " << step << " node " << i;
            EXPECT_LE(nodes[i]->SubtreeLocalVersion(), Transform::LatestVersion());
        }
        if (HasFailure()) return;
    }
}

}  // namespace
