/*
 * Submits sprites and blob shadows to a render queue and checks the resulting vertices, texture
 * coordinates, draws and bounds. No frames are run: a test sets fields, passes the component to
 * the fixture's Submit and measures the returned queue, often through Extent. The default camera
 * looks along +z at the origin, so x and y in the world match right and up on screen.
 */
#include <gtest/gtest.h>

#include "RenderFxTestSupport.h"
#include "engine/core/Transform.h"
#include "engine/render/BasicIcons.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
namespace {

class SpriteRendererTest : public ::testing::Test {
protected:
    SpriteRenderer* Make() { return scene.CreateGameObject("Sprite")->AddComponent<SpriteRenderer>(); }
    template <class R>
    RenderQueue Submit(R& r, const RenderQueue& from) {
        // Working on a copy keeps the given queue free of draws, so one camera view can serve
        // several submits in a test.
        RenderQueue queue = from;
        r.Submit(queue);
        return queue;
    }
    static void Extent(const RenderQueue& q, Vec3& lo, Vec3& hi) {
        // Starts from a real vertex rather than from zero, which would stretch the box to the
        // origin; at() throws if nothing was drawn.
        lo = hi = q.DynamicVertices().at(0).position;
        for (const DynamicVertex& v : q.DynamicVertices()) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
    }

    Scene scene;
    RenderQueue front = test::QueueLookingAt(Vec3(0.f, 0.f, -10.f));
};

TEST_F(SpriteRendererTest, FixedQuadTakesTheObjectsScaleAndPivot) {
    SpriteRenderer* s = Make();
    s->size = Vec2(2.f, 1.f);
    s->transform().SetPosition(Vec3(1.f, 2.f, 0.f));
    s->transform().SetLocalScale(Vec3(3.f, 1.f, 1.f));  // a gate panel as wide as its lane
    Vec3 lo, hi;
    Extent(Submit(*s, front), lo, hi);
    // The size of 2 times the object's x scale of 3 gives 6, centred on the object as long as the
    // pivot is left at its default.
    EXPECT_NEAR(hi.x - lo.x, 6.f, 1e-5f);
    EXPECT_NEAR(hi.y - lo.y, 1.f, 1e-5f);
    EXPECT_NEAR((hi.x + lo.x) * 0.5f, 1.f, 1e-5f);

    s->pivot = Vec2(0.f, 0.f);
    Extent(Submit(*s, front), lo, hi);
    EXPECT_NEAR(lo.x, 1.f, 1e-5f) << "the pivot corner at the object";
    EXPECT_NEAR(lo.y, 2.f, 1e-5f);
    const Bounds b = s->WorldBounds();
    EXPECT_NEAR(b.Min().x, 1.f, 1e-5f);
    // From the pivot corner at x = 1 the quad extends its full width of 6 to the right.
    EXPECT_NEAR(b.Max().x, 7.f, 1e-5f);
}

TEST_F(SpriteRendererTest, BillboardIgnoresTheObjectsTurn) {
    SpriteRenderer* s = Make();
    s->billboard = true;
    s->transform().SetRotation(math::Euler(30.f, 70.f, 10.f));
    const RenderQueue side = test::QueueLookingAt(Vec3(8.f, 4.f, -3.f));
    const RenderQueue q = Submit(*s, side);
    ASSERT_EQ(q.DynamicVertices().size(), 6u);
    // The object sits at the origin and the camera looks straight at it, so a quad facing the
    // camera lies in the plane through the origin where this dot product is 0.
    for (const DynamicVertex& v : q.DynamicVertices())
        EXPECT_NEAR(glm::dot(v.position, side.view.forward), 0.f, 1e-5f);
    EXPECT_TRUE(s->WorldBounds().Contains(q.DynamicVertices()[0].position));
}

TEST_F(SpriteRendererTest, PictureComesFromTheIconTheTextureOrPlainColour) {
    SpriteRenderer* s = Make();
    RenderQueue q = Submit(*s, front);
    EXPECT_EQ(q.DynamicDraws().at(0).texture, nullptr) << "no icon: a plain rectangle";

    s->icon = "disc";
    q = Submit(*s, front);
    const IconRegion disc = BasicIcons::Region(BasicIcons::Disc);
    EXPECT_EQ(q.DynamicDraws()[0].texture, disc.texture.get());
    EXPECT_EQ(q.DynamicVertices()[0].uv, disc.uvMin);

    // Only the horizontal coordinates swap; the first vertex keeps its v.
    s->flipX = true;
    q = Submit(*s, front);
    EXPECT_EQ(q.DynamicVertices()[0].uv, Vec2(disc.uvMax.x, disc.uvMin.y));
    s->flipX = false;

    const auto own = Texture::Create(4, 4, TextureFormat::RGBA8);
    // The icon is still set to the disc here, so the texture has to take precedence over it.
    s->SetTexture(own, Vec2(0.25f), Vec2(0.75f));
    q = Submit(*s, front);
    EXPECT_EQ(q.DynamicDraws()[0].texture, own.get());
    EXPECT_EQ(q.DynamicVertices()[0].uv, Vec2(0.25f));

    s->SetIcon(std::string(BasicIcons::Ring));
    q = Submit(*s, front);
    EXPECT_EQ(q.DynamicVertices()[0].uv, BasicIcons::Region(BasicIcons::Ring).uvMin)
        << "SetIcon replaces the texture";

    support::LogLines capture;
    // The field is written directly, without SetIcon, and the next submit must still pick up the
    // change.
    s->icon = "nope";
    q = Submit(*s, front);
    EXPECT_EQ(q.DynamicDraws()[0].texture, nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "nope"));

    // A fully transparent sprite adds no draw at all.
    s->color.a = 0.f;
    EXPECT_TRUE(Submit(*s, front).DynamicDraws().empty());
}

TEST_F(SpriteRendererTest, BlobShadowLiesFlatUnderTheObjectAlongItsHeading) {
    auto* shadow = scene.CreateGameObject("Runner")->AddComponent<BlobShadow>();
    shadow->size = Vec2(1.f, 2.f);
    shadow->opacity = 0.4f;
    shadow->transform().SetPosition(Vec3(1.f, 3.f, 0.f));
    // The pitch of 20 degrees must not tilt the shadow; only the turn of 90 degrees counts,
    // swinging its long side from z to x.
    shadow->transform().SetRotation(math::Euler(20.f, 90.f, 0.f));
    RenderQueue from = test::QueueLookingAt(Vec3(0.f, 10.f, -6.f), Vec3(1.f, 3.f, 0.f));
    const RenderQueue q = Submit(*shadow, from);
    ASSERT_EQ(q.DynamicDraws().size(), 1u);
    EXPECT_LT(q.DynamicDraws()[0].order, 0) << "under other see-through things";
    Vec3 lo, hi;
    Extent(q, lo, hi);
    // The shadow lies 0.02 above the object's height of 3, and equal lowest and highest values
    // show that it is flat.
    EXPECT_NEAR(lo.y, 3.02f, 1e-5f);
    EXPECT_NEAR(hi.y, 3.02f, 1e-5f);
    EXPECT_NEAR(hi.x - lo.x, 2.f, 1e-4f) << "long side along the heading (+x after the turn)";
    EXPECT_NEAR(hi.z - lo.z, 1.f, 1e-4f);
    EXPECT_EQ(q.DynamicVertices()[0].color, Color(0.f, 0.f, 0.f, 0.4f));
}

}  // namespace
}  // namespace engine
