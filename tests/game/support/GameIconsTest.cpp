/*
 * Paints the game's icons through the shared atlas and inspects the resulting pixels instead of
 * comparing whole images. The fixture registers the icons, and Sample turns an icon name and a
 * relative position into a colour by way of the atlas region and its texture. The tests build on
 * that to check numbering, coverage and edges, and selected points of the drawings. Small colour
 * predicates with wide tolerances leave room for modest changes of shade.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "engine/render/BasicIcons.h"
#include "engine/render/IconAtlas.h"
#include "game/support/GameIcons.h"

namespace {

using engine::Color;
using engine::IconAtlas;
using engine::Vec2;

// The position in this list is the expected atlas index, so the order matters: coin must be 0 and
// star 16.
constexpr std::string_view Names[] = {"coin",      "dice1",      "dice2", "dice3",   "dice4", "dice5",
                                      "dice6",     "pistol",     "rifle", "shotgun", "lock",  "arrowUp",
                                      "arrowLeft", "arrowRight", "check", "hand",    "star"};

class GameIconsTest : public ::testing::Test {
protected:
    // Runs before each test on the same shared atlas, so registering again must leave the existing
    // numbering intact.
    void SetUp() override { GameIcons::RegisterAll(); }

    // A pixel of an icon's cell, by position in the icon (0..1, y up), once its page is painted.
    static Color Sample(std::string_view name, Vec2 at) {
        IconAtlas& atlas = IconAtlas::Shared();
        // An unknown name is looked up as -1. If the region has no texture, the failure is
        // recorded and a default colour returned, so the caller's loop can go on.
        const engine::IconRegion r = atlas.Region(atlas.Find(name).value_or(-1));
        EXPECT_NE(r.texture, nullptr) << name << " is not registered";
        if (!r.texture) return {};
        r.texture->Prepare();
        // Maps the icon position into the cell's part of the page. With a cell from 0.25 to 0.5 on
        // a page 512 pixels wide, the middle is 0.375, which is pixel 192.
        const Vec2 uv = glm::mix(r.uvMin, r.uvMax, at);
        return r.texture->GetPixel(int(uv.x * float(r.texture->Width())),
                                   int(uv.y * float(r.texture->Height())));
    }
};

// Opaque and Clear leave a wide gap between them, so a half-covered edge pixel satisfies neither
// and a probe must land well inside or outside a shape.
bool Opaque(const Color& c) {
    return c.a > 0.9f;
}
bool Clear(const Color& c) {
    return c.a < 0.02f;
}
bool Gold(const Color& c) {
    return Opaque(c) && c.r > 0.8f && c.g > 0.5f && c.b < 0.45f;
}

TEST_F(GameIconsTest, NumberedInTextOrderWithTheMoneyIconFirstThenTheEngineShapes) {
    const IconAtlas& atlas = IconAtlas::Shared();
    for (int i = 0; i < int(std::size(Names)); ++i) EXPECT_EQ(atlas.Name(i), Names[i]) << "icon " << i;
    // The 17 game icons take indices 0 to 16, so the first engine shape must be 17.
    EXPECT_EQ(atlas.Find(engine::BasicIcons::SoftDot), int(std::size(Names)));
}

// Samples a 64 by 64 grid per icon. Coverage must exceed 4 percent, at least 164 of the 4096
// points, and stay below 90 percent.
TEST_F(GameIconsTest, EveryIconHasContentAndAClearBorder) {
    for (const std::string_view name : Names) {
        int covered = 0, partial = 0;
        constexpr int n = 64;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Adding one half samples the middle of each grid square, which keeps the points
                // off the cell's borders.
                const float a = Sample(name, Vec2((float(x) + 0.5f) / n, (float(y) + 0.5f) / n)).a;
                covered += a > 0.5f;
                // Partly transparent samples are evidence of a smoothed edge; a hard-edged shape
                // would give none.
                partial += a > 0.05f && a < 0.95f;
            }
        const float share = float(covered) / float(n * n);
        EXPECT_GT(share, 0.04f) << name << " is nearly empty";
        EXPECT_LT(share, 0.9f) << name << " fills its whole cell";
        EXPECT_GT(partial, 0) << name << " has no antialiased edge";
        // Probes sit one percent inside the cell, where leftover paint could show up beside a
        // neighbouring icon.
        for (const Vec2 corner : {Vec2(0.01f), Vec2(0.99f, 0.01f), Vec2(0.01f, 0.99f), Vec2(0.99f)})
            EXPECT_TRUE(Clear(Sample(name, corner))) << name << " bleeds into its cell's corner";
    }
}

TEST_F(GameIconsTest, ShapesSitWhereThePictureNeedsThem) {
    struct Case {
        std::string_view name;
        Vec2 at;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        bool (*test)(const Color&);
        const char* what;
    };
    const auto white = [](const Color& c) { return Opaque(c) && c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; };
    const auto dark = [](const Color& c) { return Opaque(c) && c.r < 0.3f && c.g < 0.3f && c.b < 0.35f; };
    const auto red = [](const Color& c) { return Opaque(c) && c.r > 0.8f && c.g < 0.4f; };
    const auto green = [](const Color& c) { return Opaque(c) && c.g > 0.6f && c.r < 0.5f; };
    // Probes come in contrasting pairs where a shape could be confused with another. The point
    // (0.5, 0.52) must be red on dice1 but white on dice2 and dice6, and the lock is steel at its
    // shackle but clear inside it. Since y points up, 0.85 is near the top.
    const Case cases[] = {
        {"coin", {0.5f, 0.85f}, Gold, "coin face"},
        {"coin",
         {0.5f, 0.5f},
         [](const Color& c) { return Opaque(c) && c.b < 0.2f && c.r < 0.85f; },
         "dollar sign"},
        {"dice1", {0.5f, 0.52f}, red, "the single pip"},
        {"dice2", {0.5f, 0.52f}, white, "no middle pip on a two"},
        {"dice2", {0.3f, 0.72f}, dark, "top-left pip of a two"},
        {"dice6", {0.3f, 0.52f}, dark, "middle-row pip of a six"},
        {"dice6", {0.5f, 0.52f}, white, "no centre pip on a six"},
        {"pistol",
         {0.75f, 0.62f},
         [](const Color& c) { return Opaque(c) && c.r < 0.4f && c.b > c.r; },
         "pistol slide"},
        {"pistol", {0.75f, 0.3f}, Clear, "under the barrel"},
        {"rifle", {0.9f, 0.605f}, dark, "rifle barrel tip"},
        {"shotgun",
         {0.1f, 0.5f},
         [](const Color& c) { return Opaque(c) && c.r > c.b + 0.2f; },
         "wooden stock"},
        {"lock", {0.3f, 0.2f}, Gold, "lock body"},
        {"lock",
         {0.5f, 0.27f},
         [](const Color& c) { return Opaque(c) && c.r < 0.6f && c.b < 0.1f; },
         "keyhole"},
        {"lock",
         {0.34f, 0.6f},
         [](const Color& c) { return Opaque(c) && c.b > c.r - 0.05f; },
         "steel shackle"},
        {"lock", {0.5f, 0.6f}, Clear, "inside the shackle"},
        {"arrowUp", {0.5f, 0.8f}, white, "up arrow's head"},
        {"arrowUp", {0.2f, 0.3f}, Clear, "beside the up arrow's shaft"},
        {"arrowLeft", {0.2f, 0.5f}, white, "left arrow's head"},
        {"arrowLeft", {0.8f, 0.8f}, Clear, "above the left arrow's shaft"},
        {"arrowRight", {0.8f, 0.5f}, white, "right arrow's head"},
        {"check", {0.41f, 0.31f}, green, "the tick's corner"},
        {"check", {0.7f, 0.3f}, Clear, "under the tick"},
        {"hand", {0.42f, 0.75f}, white, "pointing finger"},
        {"hand", {0.55f, 0.13f}, [](const Color& c) { return Opaque(c) && c.b > c.r + 0.3f; }, "blue cuff"},
        {"star", {0.5f, 0.5f}, Gold, "star centre"},
        {"star", {0.5f, 0.88f}, Opaque, "top point"},
        {"star", {0.2f, 0.8f}, Clear, "between points"},
    };
    for (const Case& c : cases) {
        const Color got = Sample(c.name, c.at);
        EXPECT_TRUE(c.test(got)) << c.what << ": (" << got.r << ", " << got.g << ", " << got.b << ", "
                                 << got.a << ")";
    }
}

}  // namespace
