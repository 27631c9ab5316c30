/*
 * Solves a two-bone chain for targets inside, beyond and too close to its reach, and checks the
 * bone lengths, the reached flag and the side on which the joint bends.
 */
#include <gtest/gtest.h>

#include "engine/render/TwoBoneIK.h"

namespace engine {
namespace {

TEST(TwoBoneIKTest, ReachesTargetsInReachAndStretchesTowardTheRest) {
    struct Case {
        Vec3 target;
        bool reachable;
    };
    const Vec3 root(0.f, 1.f, 0.f);
    const float a = 0.3f, b = 0.25f;
    // Bones of 0.3 and 0.25 reach distances from 0.05 to 0.55, so 0.54 and 0.06 sit just inside
    // the limits, while 2, 0.01 and 0 fall outside them.
    const Case cases[] = {{{0.2f, 0.8f, 0.3f}, true}, {{0.f, 1.f, 0.54f}, true},  {{0.f, 1.06f, 0.f}, true},
                          {{2.f, 1.f, 0.f}, false},   {{0.f, 1.01f, 0.f}, false}, {{0.f, 1.f, 0.f}, false}};
    for (const Case& c : cases) {
        const TwoBoneIK::Result r = TwoBoneIK::Solve(root, c.target, a, b, Vec3(0.f, -1.f, 0.f));
        EXPECT_EQ(r.reached, c.reachable);
        EXPECT_NEAR(glm::length(r.joint - root), a, 1e-4f) << "bones keep their lengths";
        EXPECT_NEAR(glm::length(r.end - r.joint), b, 1e-4f);
        if (c.reachable) {
            EXPECT_NEAR(glm::length(r.end - c.target), 0.f, 1e-4f);
        } else if (glm::length(c.target - root) > a + b) {
            // Direction is compared just for targets that are too far: with the target on the
            // root, normalizing the zero offset would give NaN.
            EXPECT_GT(glm::dot(glm::normalize(r.end - root), glm::normalize(c.target - root)), 0.9999f)
                << "out of reach: points straight at the target";
        }
    }
    // The joint bends toward the pole.
    const TwoBoneIK::Result down = TwoBoneIK::Solve(root, root + Vec3(0.f, 0.f, 0.4f), a, b, math::Down);
    const TwoBoneIK::Result up = TwoBoneIK::Solve(root, root + Vec3(0.f, 0.f, 0.4f), a, b, math::Up);
    // Root and target share a height, so a change in the joint's y comes from the bend alone.
    EXPECT_LT(down.joint.y, root.y);
    EXPECT_GT(up.joint.y, root.y);
    // A pole along the reach direction still gives a valid bend.
    const TwoBoneIK::Result along = TwoBoneIK::Solve(root, root + Vec3(0.f, 0.f, 0.4f), a, b, math::Forward);
    EXPECT_NEAR(glm::length(along.joint - root), a, 1e-4f);
    EXPECT_TRUE(math::IsFinite(along.joint));
}

}  // namespace
}  // namespace engine
