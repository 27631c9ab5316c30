/*
 * Checks how RectMask::Clip cuts a quad to a rectangle: the return value says whether anything is
 * left, and the quad is changed in place. A table covers position and texture range, and a
 * separate test covers the blend between two colours.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/RectMask.h"

namespace {

using engine::Rect;
using engine::UIQuad;

struct ClipCase {
    const char* name;
    Rect quad;
    Rect clip;
    bool kept;
    Rect rect;
    engine::Vec2 uvMin, uvMax;
};

class RectMaskClipTest : public ::testing::TestWithParam<ClipCase> {};

TEST_P(RectMaskClipTest, CutsTheQuadAndItsTexture) {
    // The quad keeps its default texture range, which the uncut case shows to be 0 to 1. For a
    // dropped quad only the return value is checked, so those rows leave the other expectations
    // empty.
    const ClipCase& c = GetParam();
    UIQuad quad;
    quad.rect = c.quad;
    ASSERT_EQ(engine::RectMask::Clip(quad, c.clip), c.kept);
    if (!c.kept) return;
    EXPECT_EQ(quad.rect, c.rect);
    EXPECT_EQ(quad.uvMin, c.uvMin);
    EXPECT_EQ(quad.uvMax, c.uvMax);
}

// LeftHalfOut loses 10 of its 20 units on the left, so its texture starts at 0.5; TopQuarterOut
// keeps 30 of 40, so its texture ends at 0.75. Merely sharing an edge with the clip counts as
// outside.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectMaskClipTest,
    ::testing::Values(
        ClipCase{"Inside", {10, 10, 20, 20}, {0, 0, 100, 100}, true, {10, 10, 20, 20}, {0, 0}, {1, 1}},
        ClipCase{"LeftHalfOut", {-10, 0, 20, 10}, {0, 0, 100, 100}, true, {0, 0, 10, 10}, {0.5f, 0}, {1, 1}},
        ClipCase{"TopQuarterOut", {0, 0, 10, 40}, {0, 0, 100, 30}, true, {0, 0, 10, 30}, {0, 0}, {1, 0.75f}},
        ClipCase{"Outside", {200, 0, 10, 10}, {0, 0, 100, 100}, false, {}, {}, {}},
        ClipCase{"TouchingEdge", {100, 0, 10, 10}, {0, 0, 100, 100}, false, {}, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RectMaskTest, ATwoColourQuadKeepsItsBlendWhereItIsCut) {
    UIQuad quad;
    quad.rect = {0, 0, 10, 100};
    quad.color = engine::Color(1, 1, 1, 1);
    quad.secondaryColor = engine::Color(0, 0, 0, 1);
    // The clip spans y from 50 to 150, so only the lower half is cut; the top edge, and with it
    // the first colour, stays as it was.
    ASSERT_TRUE(engine::RectMask::Clip(quad, {0, 50, 10, 100}));
    EXPECT_FLOAT_EQ(quad.secondaryColor->r, 0.5f) << "the new bottom edge is halfway up the blend";
    EXPECT_FLOAT_EQ(quad.color.r, 1.f);
}

}  // namespace
