/*
 * Checks the quads a two-colour image produces and what its shadow adds to them. Quads plays the
 * part of the canvas: the image fills the list first, then the shadow modifies the same list, so
 * the drawing order can be read from the positions in it. The shadow's colour is rounded to 8-bit
 * steps by QuantizedColor, which the last test checks by itself.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/RectTransform.h"
#include "game/ui/ImageDoubleColor.h"
#include "game/ui/ShadowDoubleColor.h"
#include "support/GameWorld.h"

namespace {

// A two-colour image with its two-colour shadow, as the canvas asks them for their quads.
class ShadowDoubleColorTest : public ::testing::Test {
protected:
    support::GameWorld world;
    ImageDoubleColor* image = nullptr;
    ShadowDoubleColor* shadow = nullptr;

    void SetUp() override {
        engine::GameObject* object = world.scene.CreateGameObject("Label");
        engine::RectTransform::Of(*object);
        image = object->AddComponent<ImageDoubleColor>();
        // The first colour is half transparent on purpose, so that the test can see the shadow
        // take over the graphic's alpha.
        image->SetColors(engine::Color(1.f, 0.8f, 0.2f, 0.5f), engine::Color(0.9f, 0.3f, 0.1f, 1.f));
        shadow = object->AddComponent<ShadowDoubleColor>();
        shadow->effectColor = engine::Color(0.1f, 0.2f, 0.3f, 0.8f);
        shadow->effectDistance = {2.f, -3.f};
    }
    std::vector<engine::UIQuad> Quads() const {
        std::vector<engine::UIQuad> quads;
        image->Populate({0.f, 0.f, 40.f, 20.f}, quads);
        // The 0 is the index of the first quad to treat, so the whole image gets a shadow.
        shadow->ModifyQuads(quads, 0);
        return quads;
    }
};

TEST_F(ShadowDoubleColorTest, TheImageCarriesItsSecondColourOnEveryQuad) {
    std::vector<engine::UIQuad> quads;
    image->Populate({0.f, 0.f, 40.f, 20.f}, quads);
    ASSERT_FALSE(quads.empty());
    for (const engine::UIQuad& q : quads) EXPECT_EQ(q.secondaryColor, image->secondaryColor);
}

TEST_F(ShadowDoubleColorTest, TheShadowGoesUnderneathInOneFlatColourAndTheImageStaysOnTop) {
    const std::vector<engine::UIQuad> quads = Quads();
    ASSERT_EQ(quads.size(), 2u);
    const engine::UIQuad& under = quads[0];
    const engine::UIQuad& top = quads[1];
    EXPECT_EQ(top.rect, engine::Rect(0.f, 0.f, 40.f, 20.f));
    EXPECT_EQ(top.secondaryColor, image->secondaryColor);
    // The same 40 by 20 rectangle, moved by the effect distance of 2 and -3.
    EXPECT_EQ(under.rect, engine::Rect(2.f, -3.f, 40.f, 20.f));
    const engine::Color flat = shadow->QuantizedColor();
    EXPECT_EQ(under.secondaryColor, flat);
    // The alphas multiply: 0.8 is 204 of 255 and stays 0.8, and times the image's 0.5 it gives
    // 0.4. The secondary colour checked above keeps the unscaled alpha.
    EXPECT_FLOAT_EQ(under.color.a, flat.a * 0.5f) << "the shadow fades with the graphic";
    EXPECT_FLOAT_EQ(flat.g, 51.f / 255.f) << "0.2 of 255 is 51";
}

// Clamping comes before the conversion to 8 bits: -1 ends as 0 and 2 as 1, with no wrap-around.
TEST_F(ShadowDoubleColorTest, ColoursOutsideTheRangeAreClampedAndHalvesRoundToEven) {
    shadow->effectColor = engine::Color(-1.f, 2.f, 0.5f, 1.f);  // 127.5 rounds to 128
    const engine::Color flat = shadow->QuantizedColor();
    EXPECT_EQ(flat.r, 0.f);
    EXPECT_EQ(flat.g, 1.f);
    EXPECT_FLOAT_EQ(flat.b, 128.f / 255.f);
}

}  // namespace
