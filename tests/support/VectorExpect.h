#pragma once
// Component-wise closeness of two vectors, with what was being compared in the failure message.
#include <gtest/gtest.h>

#include <string_view>

#include "engine/core/Math.h"

namespace testsupport {

inline void ExpectNear(const engine::Vec3& actual, const engine::Vec3& expected, float tolerance,
                       std::string_view what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

}  // namespace testsupport
