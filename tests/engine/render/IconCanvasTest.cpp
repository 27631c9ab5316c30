/*
 * Checks the shapes icons are drawn with, as signed distances that are negative inside and
 * positive outside, and the texture that paints itself when first prepared. Expected distances are
 * worked out by hand in the unit square.
 */
#include <gtest/gtest.h>

#include "engine/render/IconCanvas.h"

namespace engine {
namespace {

TEST(IconCanvasTest, DistanceFunctionsAreSignedAndExact) {
    // The point is 0.4 from the centre and the radius is 0.3, which leaves 0.1.
    EXPECT_NEAR(IconCanvas::Circle({0.5f, 0.9f}, {0.5f, 0.5f}, 0.3f), 0.1f, 1e-6f);
    EXPECT_NEAR(IconCanvas::Box({0.5f, 0.5f}, {0.5f, 0.5f}, {0.2f, 0.1f}), -0.1f, 1e-6f);
    // The point is 0.15 above the centre. Upright the half height is 0.1, so it lies 0.05 outside;
    // turned by 90 degrees the half height becomes 0.2 and it lies 0.05 inside.
    EXPECT_NEAR(IconCanvas::Box({0.5f, 0.65f}, {0.5f, 0.5f}, {0.2f, 0.1f}), 0.05f, 1e-5f);
    EXPECT_NEAR(IconCanvas::Box({0.5f, 0.65f}, {0.5f, 0.5f}, {0.2f, 0.1f}, 0.f, 90.f), -0.05f, 1e-5f)
        << "turned";
    EXPECT_NEAR(IconCanvas::Segment({0.5f, 0.6f}, {0.f, 0.5f}, {1.f, 0.5f}, 0.05f), 0.05f, 1e-6f);
    const Vec2 square[] = {{0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}};
    EXPECT_NEAR(IconCanvas::Polygon({0.5f, 0.25f}, square), -0.25f, 1e-6f);
    EXPECT_NEAR(IconCanvas::Polygon({1.5f, 0.5f}, square), 0.5f, 1e-6f);
    // An arc over the top half: on it at the top, off it at the bottom.
    EXPECT_NEAR(IconCanvas::Arc({0.5f, 0.8f}, {0.5f, 0.5f}, 0.3f, 0.f, 180.f, 0.02f), -0.02f, 1e-5f);
    // The nearest parts of the arc are its two ends, about 0.42 away.
    EXPECT_GT(IconCanvas::Arc({0.5f, 0.2f}, {0.5f, 0.5f}, 0.3f, 0.f, 180.f, 0.02f), 0.2f);
}

TEST(IconCanvasTest, PaintOnDemandPaintsWhenARendererFirstPreparesTheTexture) {
    int calls = 0;
    const auto texture = IconCanvas::PaintOnDemand(16, "dot", [&calls](IconCanvas& c) {
        ++calls;
        c.Fill([](Vec2 p) { return IconCanvas::Circle(p, Vec2(0.5f), 0.4f); }, Color::White());
    });
    ASSERT_EQ(texture->Width(), 16);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(texture->GetPixel(8, 8).a, 0.f);
    texture->Prepare();
    // A second call with nothing new to paint must not run the painter again.
    texture->Prepare();
    EXPECT_EQ(calls, 1);
    EXPECT_GT(texture->GetPixel(8, 8).a, 0.95f);
}

TEST(IconCanvasTest, StarPointsAlternateTipsAndNotchesFromTheTop) {
    const std::vector<Vec2> points = IconCanvas::StarPoints(5, 0.4f, 0.2f, Vec2(0.5f));
    ASSERT_EQ(points.size(), 10u);
    EXPECT_NEAR(points[0].x, 0.5f, 1e-6f);
    EXPECT_NEAR(points[0].y, 0.9f, 1e-6f);
    // Even points are tips at 0.4 and odd ones notches at 0.2.
    for (size_t i = 0; i < points.size(); ++i)
        EXPECT_NEAR(glm::length(points[i] - Vec2(0.5f)), i % 2 == 0 ? 0.4f : 0.2f, 1e-6f) << i;
}

}  // namespace
}  // namespace engine
