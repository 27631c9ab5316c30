/*
 * Checks the geometry a LineRenderer hands to the render queue. A test builds a line in the
 * fixture's scene, sets its public fields, submits it to a queue with a known camera and then
 * counts quads or reads vertex positions, widths and colours. Nothing is drawn, so the tests
 * depend on the vertex order within a quad: corners a, b, c, a, c, d. Scrolling is the one case
 * that needs frames to run between submits.
 */
#include <gtest/gtest.h>

#include "RenderFxTestSupport.h"
#include "engine/core/Transform.h"
#include "engine/render/BasicIcons.h"
#include "engine/render/LineRenderer.h"

namespace engine {
namespace {

// Holds the scene that owns the lines and a queue with the camera already set, which serves as the
// template for Submit.
class LineRendererTest : public ::testing::Test {
protected:
    // The clock is shared by the whole process, so time run up by one test would otherwise carry
    // over into the next one.
    void SetUp() override { Time::Reset(); }

    // The scene owns the line; the pointer is good until its object is destroyed.
    LineRenderer* Make(std::vector<Vec3> points) {
        auto* line = scene.CreateGameObject("Line")->AddComponent<LineRenderer>();
        line->positions = std::move(points);
        return line;
    }
    // Works on a copy of the view queue, so vertices from one call do not pile up in the next and
    // the counts stay exact.
    RenderQueue Submit(LineRenderer& line) {
        RenderQueue queue = view;
        line.Submit(queue);
        return queue;
    }
    // A quad is two triangles, six vertices with no sharing.
    static size_t Quads(const RenderQueue& q) { return q.DynamicVertices().size() / 6; }

    Scene scene;
    // Looking down at the xz plane from above.
    RenderQueue view = test::QueueLookingAt(Vec3(5.f, 20.f, 0.01f), Vec3(5.f, 0.f, 0.f));
};

TEST_F(LineRendererTest, SolidRibbonHasItsWidthAndColourAlongTheLength) {
    LineRenderer* line = Make({{0.f, 0.f, 0.f}, {4.f, 0.f, 0.f}, {10.f, 0.f, 0.f}});
    line->startWidth = 0.2f;
    line->endWidth = 1.f;
    line->colorGradient = Gradient::Blend(Color(1.f, 0.f, 0.f, 1.f), Color(0.f, 0.f, 1.f, 1.f));
    EXPECT_FLOAT_EQ(line->Length(), 10.f);
    const RenderQueue q = Submit(*line);
    // Both segments must join a single draw; the texture stays null for a solid line.
    ASSERT_EQ(q.DynamicDraws().size(), 1u);
    EXPECT_EQ(q.DynamicDraws()[0].texture, nullptr);
    ASSERT_EQ(Quads(q), 2u) << "one quad per segment";
    const auto& v = q.DynamicVertices();
    // First quad: a, b, c, a, c, d with a, d at the start and b, c at the first corner.
    EXPECT_NEAR(glm::length(v[0].position - v[5].position), 0.2f, 1e-5f);
    // The middle point is 4 of 10 units along, so the width there is 0.2 + 0.8 * 0.4 = 0.52.
    // Measuring by point index would give the halfway width, 0.6.
    EXPECT_NEAR(glm::length(v[1].position - v[2].position), 0.2f + 0.8f * 0.4f, 1e-5f);
    EXPECT_NEAR(glm::length(v[6 + 1].position - v[6 + 2].position), 1.f, 1e-5f);
    EXPECT_EQ(v[0].color, Color(1.f, 0.f, 0.f, 1.f));
    EXPECT_EQ(v[6 + 2].color, Color(0.f, 0.f, 1.f, 1.f));
    // Colour follows the same 0.4 share of the length: red has faded from 1 to 0.6.
    EXPECT_NEAR(v[1].color.r, 0.6f, 1e-5f);
    for (const DynamicVertex& x : v)
        EXPECT_NEAR(x.position.y, 0.f, 1e-3f) << "seen from above, the ribbon lies almost flat";
}

TEST_F(LineRendererTest, PatternsRepeatEveryDashPlusGap) {
    struct Case {
        LinePattern pattern;
        float dash, gap;
        size_t quads;
    };
    // On a line of 10 units the pattern repeats every dash plus gap: 1 + 1 gives 5 pieces, 0.5 + 0
    // gives 20, and dots of 0 + 2.5 start at 0, 2.5, 5 and 7.5. With both at zero there is no step
    // to advance by, and nothing may be drawn.
    const Case cases[] = {{LinePattern::Dashed, 1.f, 1.f, 5},
                          {LinePattern::Dashed, 0.5f, 0.f, 20},
                          {LinePattern::Dotted, 0.2f, 0.8f, 10},
                          {LinePattern::Dotted, 0.f, 2.5f, 4},
                          {LinePattern::Dashed, 0.f, 0.f, 0}};
    for (const Case& c : cases) {
        LineRenderer* line = Make({{0.f, 0.f, 0.f}, {10.f, 0.f, 0.f}});
        line->pattern = c.pattern;
        line->dashLength = c.dash;
        line->gapLength = c.gap;
        const RenderQueue q = Submit(*line);
        EXPECT_EQ(Quads(q), c.quads) << "dash " << c.dash << " gap " << c.gap;
        if (c.pattern == LinePattern::Dotted && c.quads > 0) {
            // Dots are quads textured with the disc icon, so the first vertex must carry that
            // region's lower uv corner.
            const IconRegion disc = BasicIcons::Region(BasicIcons::Disc);
            EXPECT_EQ(q.DynamicDraws()[0].texture, disc.texture.get());
            EXPECT_EQ(q.DynamicVertices()[0].uv, disc.uvMin);
        }
        // The line pointer dangles from here on; the next row makes its own.
        scene.DestroyImmediate(&line->gameObject());
    }
}

TEST_F(LineRendererTest, DashesFollowCornersAndScrollWithGameTime) {
    LineRenderer* line = Make({{0.f, 0.f, 0.f}, {2.5f, 0.f, 0.f}, {2.5f, 0.f, 2.f}});
    line->pattern = LinePattern::Dashed;
    line->dashLength = 1.f;
    line->gapLength = 1.f;
    // Dashes over 0..1, 2..3 (round the corner at 2.5: two pieces) and 4..4.5.
    EXPECT_EQ(Quads(Submit(*line)), 1u + 2u + 1u);

    line->scrollSpeed = 0.5f;
    // The offset comes from game time, so frames must pass: 1 second at 0.5 units per second moves
    // the pattern by 0.5. The dash before it would cover -1.5..-0.5, which leaves the line's start
    // bare.
    test::RunFrames(scene, 1.f, 0.05f);
    const RenderQueue q = Submit(*line);
    // Shifted by half a unit: the first dash starts at 0.5.
    EXPECT_NEAR(q.DynamicVertices()[0].position.x, 0.5f, 1e-3f);
}

TEST_F(LineRendererTest, LocalPointsMoveWithTheObject) {
    LineRenderer* line = Make({{0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}});
    line->useWorldSpace = false;
    line->transform().SetPosition(Vec3(3.f, 0.f, 0.f));
    line->transform().SetLocalScale(Vec3(2.f));
    // Length is measured after the transform, so the scale of 2 doubles one unit and the move has
    // no effect.
    EXPECT_FLOAT_EQ(line->Length(), 2.f);
    const Bounds b = line->WorldBounds();
    // The points land at x = 3 and x = 5; the bounds reach 0.05 beyond them so that the ribbon's
    // width is not culled.
    EXPECT_NEAR(b.Min().x, 3.f - 0.05f, 1e-5f);
    EXPECT_NEAR(b.Max().x, 5.f + 0.05f, 1e-5f);
}

TEST_F(LineRendererTest, FlatRibbonFacesTheObjectsUp) {
    LineRenderer* line = Make({{0.f, 1.f, 0.f}, {0.f, 1.f, 4.f}});
    line->faceCamera = false;
    line->startWidth = line->endWidth = 0.5f;
    // Seen from the side, a ribbon turned to the camera would stand upright with its edges above
    // and below y = 1. That is what makes the height check below tell the two modes apart.
    const RenderQueue side = test::QueueLookingAt(Vec3(-10.f, 1.f, 2.f), Vec3(0.f, 1.f, 2.f));
    RenderQueue q = side;
    line->Submit(q);
    // Without this the loop would pass on an empty list and the indexing after it would be out of
    // bounds.
    ASSERT_FALSE(q.DynamicVertices().empty());
    for (const DynamicVertex& x : q.DynamicVertices())
        EXPECT_NEAR(x.position.y, 1.f, 1e-5f) << "lies on the ground plane";
    // Vertices 0 and 5 are the two edges at the line's start; the line runs along z, so its width
    // shows in x.
    EXPECT_NEAR(std::fabs(q.DynamicVertices()[0].position.x - q.DynamicVertices()[5].position.x), 0.5f,
                1e-5f);
}

TEST_F(LineRendererTest, PointEditsAndDegenerateLines) {
    support::LogLines capture;
    LineRenderer* line = Make({});
    line->SetPositionCount(3);
    EXPECT_EQ(line->PositionCount(), 3);
    line->SetPosition(2, Vec3(0.f, 0.f, 5.f));
    // Index 3 is one past the end: the write is reported and dropped, and the line does not grow.
    line->SetPosition(3, Vec3(1.f));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "no point 3"));
    EXPECT_EQ(line->GetPosition(2), Vec3(0.f, 0.f, 5.f));
    EXPECT_EQ(line->GetPosition(-1), Vec3(0.f));
    // The two points never set are at the origin, so only the last segment adds length.
    EXPECT_FLOAT_EQ(line->Length(), 5.f);

    const Vec3 one[] = {Vec3(1.f)};
    line->SetPositions(one);
    EXPECT_EQ(Quads(Submit(*line)), 0u) << "one point draws nothing";
    // The NaN point is left out and its neighbours are joined directly, giving one segment of
    // length 2 instead of a NaN length.
    line->positions = {Vec3(0.f), Vec3(std::nanf(""), 0.f, 0.f), Vec3(2.f, 0.f, 0.f)};
    EXPECT_FLOAT_EQ(line->Length(), 2.f) << "a broken point is skipped";
    EXPECT_EQ(Quads(Submit(*line)), 1u);
    line->positions = {Vec3(1.f), Vec3(1.f)};
    EXPECT_EQ(Quads(Submit(*line)), 0u) << "zero length draws nothing";
}

}  // namespace
}  // namespace engine
