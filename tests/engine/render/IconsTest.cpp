/*
 * Checks the icon atlas by reading its pixels back, and checks the distance functions that
 * IconCanvas offers. A position within an icon goes through Sample to an atlas pixel, and a colour
 * predicate with loose limits then judges that pixel, so small shading changes pass while a moved
 * or missing shape fails. The later tests cover the rules around the atlas: names that map back to
 * their ids, one cell per icon, fallbacks for bad ids and sizes, and Render agreeing with the
 * atlas cell.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/render/IconCanvas.h"
#include "engine/render/Icons.h"

namespace engine {
namespace {

// A pixel of an icon's atlas cell, by position in the icon (0..1, y up).
Color Sample(IconId id, Vec2 at) {
    // The mix maps 0..1 onto the cell's uv range, and the cast to int then picks the pixel
    // containing that point. A coordinate of exactly 1 would land on the first pixel past the
    // cell, so callers stay below it.
    const IconRegion r = Icons::Get(id);
    const Vec2 uv = glm::mix(r.uvMin, r.uvMax, at);
    return r.texture->GetPixel(int(uv.x * float(r.texture->Width())), int(uv.y * float(r.texture->Height())));
}

bool Opaque(const Color& c) {
    return c.a > 0.9f;
}
bool Clear(const Color& c) {
    return c.a < 0.02f;
}
// The low blue limit tells gold from white, and the green minimum tells it from red.
bool Gold(const Color& c) {
    return Opaque(c) && c.r > 0.8f && c.g > 0.5f && c.b < 0.45f;
}

TEST(IconsTest, EveryIconHasContentAndAClearBorder) {
    for (int i = 0; i < int(IconId::Count); ++i) {
        const IconId id = IconId(i);
        int covered = 0, partial = 0;
        // The 64 by 64 grid samples at the middle of its squares, from 0.5/64 to 63.5/64, so no
        // sample touches the cell's edge and reads a neighbour.
        constexpr int n = 64;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const float a = Sample(id, Vec2((float(x) + 0.5f) / n, (float(y) + 0.5f) / n)).a;
                // The comparisons add 0 or 1. The two counts overlap: alpha 0.6 is both covered
                // and partial.
                covered += a > 0.5f;
                partial += a > 0.05f && a < 0.95f;
            }
        const float share = float(covered) / float(n * n);
        // Of 4096 samples, more than about 164 and fewer than about 3686 must be covered.
        EXPECT_GT(share, 0.04f) << Icons::Name(id) << " is nearly empty";
        EXPECT_LT(share, 0.9f) << Icons::Name(id) << " fills its whole cell";
        EXPECT_GT(partial, 0) << Icons::Name(id) << " has no antialiased edge";
        // Cells share one texture, so paint in a corner could show up in the icon next door when
        // the atlas is filtered.
        for (const Vec2 corner : {Vec2(0.01f), Vec2(0.99f, 0.01f), Vec2(0.01f, 0.99f), Vec2(0.99f)})
            EXPECT_TRUE(Clear(Sample(id, corner))) << Icons::Name(id) << " bleeds into its cell's corner";
    }
}

// Table-driven: a row gives a point, the predicate its pixel must satisfy and the words for the
// failure message. Rows for empty places matter as much as those for painted ones, since they
// catch a shape that has grown or a pip that should not be there.
TEST(IconsTest, ShapesSitWhereThePictureNeedsThem) {
    struct Case {
        IconId id;
        Vec2 at;
        // A plain function pointer holds both the named predicates and the lambdas, as long as the
        // lambdas capture nothing.
        bool (*test)(const Color&);
        const char* what;
    };
    const auto white = [](const Color& c) { return Opaque(c) && c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; };
    const auto dark = [](const Color& c) { return Opaque(c) && c.r < 0.3f && c.g < 0.3f && c.b < 0.35f; };
    const auto red = [](const Color& c) { return Opaque(c) && c.r > 0.8f && c.g < 0.4f; };
    const auto green = [](const Color& c) { return Opaque(c) && c.g > 0.6f && c.r < 0.5f; };
    const Case cases[] = {
        {IconId::Coin, {0.5f, 0.85f}, Gold, "coin face"},
        {IconId::Coin,
         {0.5f, 0.5f},
         [](const Color& c) { return Opaque(c) && c.b < 0.2f && c.r < 0.85f; },
         "dollar sign"},
        {IconId::Dice1, {0.5f, 0.52f}, red, "the single pip"},
        {IconId::Dice2, {0.5f, 0.52f}, white, "no middle pip on a two"},
        {IconId::Dice2, {0.3f, 0.72f}, dark, "top-left pip of a two"},
        {IconId::Dice6, {0.3f, 0.52f}, dark, "middle-row pip of a six"},
        {IconId::Dice6, {0.5f, 0.52f}, white, "no centre pip on a six"},
        {IconId::Pistol,
         {0.75f, 0.62f},
         [](const Color& c) { return Opaque(c) && c.r < 0.4f && c.b > c.r; },
         "pistol slide"},
        {IconId::Pistol, {0.75f, 0.3f}, Clear, "under the barrel"},
        {IconId::Rifle, {0.9f, 0.605f}, dark, "rifle barrel tip"},
        {IconId::Shotgun,
         {0.1f, 0.5f},
         [](const Color& c) { return Opaque(c) && c.r > c.b + 0.2f; },
         "wooden stock"},
        {IconId::Lock, {0.3f, 0.2f}, Gold, "lock body"},
        {IconId::Lock,
         {0.5f, 0.27f},
         [](const Color& c) { return Opaque(c) && c.r < 0.6f && c.b < 0.1f; },
         "keyhole"},
        {IconId::Lock,
         {0.34f, 0.6f},
         [](const Color& c) { return Opaque(c) && c.b > c.r - 0.05f; },
         "steel shackle"},
        {IconId::Lock, {0.5f, 0.6f}, Clear, "inside the shackle"},
        {IconId::ArrowUp, {0.5f, 0.8f}, white, "up arrow's head"},
        {IconId::ArrowUp, {0.2f, 0.3f}, Clear, "beside the up arrow's shaft"},
        {IconId::ArrowLeft, {0.2f, 0.5f}, white, "left arrow's head"},
        {IconId::ArrowLeft, {0.8f, 0.8f}, Clear, "above the left arrow's shaft"},
        {IconId::ArrowRight, {0.8f, 0.5f}, white, "right arrow's head"},
        {IconId::Check, {0.41f, 0.31f}, green, "the tick's corner"},
        {IconId::Check, {0.7f, 0.3f}, Clear, "under the tick"},
        {IconId::Hand, {0.42f, 0.75f}, white, "pointing finger"},
        {IconId::Hand,
         {0.55f, 0.13f},
         [](const Color& c) { return Opaque(c) && c.b > c.r + 0.3f; },
         "blue cuff"},
        {IconId::Star, {0.5f, 0.5f}, Gold, "star centre"},
        {IconId::Star, {0.5f, 0.88f}, Opaque, "top point"},
        {IconId::Star, {0.2f, 0.8f}, Clear, "between points"},
        {IconId::SoftDot, {0.5f, 0.5f}, white, "soft dot centre"},
        {IconId::SoftDot,
         {0.5f, 0.75f},
         [](const Color& c) { return c.a > 0.1f && c.a < 0.7f; },
         "soft dot falloff"},
        {IconId::Disc, {0.5f, 0.9f}, white, "disc edge inside"},
        {IconId::Ring, {0.5f, 0.5f}, Clear, "ring's hole"},
        {IconId::Ring, {0.5f, 0.87f}, [](const Color& c) { return c.a > 0.8f; }, "ring"},
        {IconId::Sparkle, {0.5f, 0.9f}, [](const Color& c) { return c.a > 0.5f; }, "sparkle point"},
        {IconId::Sparkle, {0.8f, 0.8f}, Clear, "between sparkle points"},
    };
    // The colour is printed on failure, which tells a shifted shape (clear or half covered) from
    // one painted in the wrong colour.
    for (const Case& c : cases) {
        const Color got = Sample(c.id, c.at);
        EXPECT_TRUE(c.test(got)) << c.what << ": (" << got.r << ", " << got.g << ", " << got.b << ", "
                                 << got.a << ")";
    }
}

TEST(IconsTest, NamesRoundTripAndTheMoneyIconComesFirst) {
    EXPECT_EQ(int(IconId::Coin), 0) << "<sprite=0> is the money icon";
    // The set keeps views, not copies, so it relies on the text from Name outliving the loop.
    std::set<std::string_view> names;
    for (int i = 0; i < int(IconId::Count); ++i) {
        // Count is no icon's id, so a FromName that returns true without writing its result is
        // caught by the comparison below.
        IconId back = IconId::Count;
        ASSERT_TRUE(Icons::FromName(Icons::Name(IconId(i)), back));
        EXPECT_EQ(back, IconId(i));
        names.insert(Icons::Name(IconId(i)));
    }
    // The sizes match only if no two icons share a name.
    EXPECT_EQ(names.size(), size_t(IconId::Count));
    // A failed lookup must leave the caller's value alone; Star is there to show that neither call
    // wrote to it.
    IconId unchanged = IconId::Star;
    EXPECT_FALSE(Icons::FromName("Coin", unchanged)) << "names are exact";
    EXPECT_FALSE(Icons::FromName("", unchanged));
    EXPECT_EQ(unchanged, IconId::Star);
    // Faces outside 1..6 go to the nearest end: 0 gives the one and 9 gives the six.
    EXPECT_EQ(Icons::DiceFace(3), IconId::Dice3);
    EXPECT_EQ(Icons::DiceFace(0), IconId::Dice1);
    EXPECT_EQ(Icons::DiceFace(9), IconId::Dice6);
}

TEST(IconsTest, RegionsAreSeparateCellsOfOneAtlas) {
    const auto& atlas = Icons::Atlas();
    EXPECT_EQ(atlas->Format(), TextureFormat::RGBA8);
    // Lower-left corners of the cells; a repeated one would shrink the set and show that two icons
    // were given the same cell.
    std::set<std::pair<float, float>> origins;
    for (int i = 0; i < int(IconId::Count); ++i) {
        const IconRegion r = Icons::Get(IconId(i));
        EXPECT_EQ(r.texture, atlas);
        // The uv span times the atlas width gives the cell's width in pixels. The tolerance
        // absorbs the rounding of uv values stored as floats.
        EXPECT_NEAR((r.uvMax.x - r.uvMin.x) * float(atlas->Width()), float(Icons::Size), 1e-3f);
        EXPECT_NEAR((r.uvMax.y - r.uvMin.y) * float(atlas->Height()), float(Icons::Size), 1e-3f);
        EXPECT_GE(r.uvMin.x, 0.f);
        EXPECT_LE(r.uvMax.y, 1.f);
        origins.insert({r.uvMin.x, r.uvMin.y});
    }
    EXPECT_EQ(origins.size(), size_t(IconId::Count));
    // An id past the end must still give a drawable region, not read outside the table.
    const IconRegion bad = Icons::Get(IconId(999));
    EXPECT_EQ(bad.uvMin, Icons::Get(IconId::SoftDot).uvMin) << "an unknown icon draws the soft dot";
}

TEST(IconsTest, RenderMakesTheSamePictureAtAnySize) {
    const auto full = Icons::Render(IconId::Star);
    // The default size equals the cell size, which is what lets the loop below compare pixels one
    // to one. It has to be fatal, as the loop bounds rely on it.
    ASSERT_EQ(full->Width(), Icons::Size);
    const IconRegion cell = Icons::Get(IconId::Star);
    // Uneven strides of 7 and 5 keep the comparison short while still touching many different rows
    // and columns.
    for (int y = 0; y < Icons::Size; y += 7)
        for (int x = 0; x < Icons::Size; x += 5) {
            // Rounds instead of truncating: uv times width can come out a hair below the whole
            // number, and a cast would then read one column too far left.
            const int ax = int(std::lround(cell.uvMin.x * float(cell.texture->Width()))) + x;
            const int ay = int(std::lround(cell.uvMin.y * float(cell.texture->Height()))) + y;
            ASSERT_EQ(full->GetPixel(x, y), cell.texture->GetPixel(ax, ay));
        }
    const auto small = Icons::Render(IconId::Coin, 32);
    EXPECT_EQ(small->Width(), 32);
    // Pixel (16, 27) of 32 is about (0.52, 0.86) in the icon, close to the coin face point tested
    // at full size.
    EXPECT_TRUE(Gold(small->GetPixel(16, 27)));
    EXPECT_EQ(Icons::Render(IconId::Coin, 0)->Width(), 1) << "a bad size is clamped";
}

TEST(IconCanvasTest, DistanceFunctionsAreSignedAndExact) {
    // Distances are negative inside a shape and positive outside. Here the point is 0.4 from the
    // centre and the radius is 0.3, which leaves 0.1.
    EXPECT_NEAR(IconCanvas::Circle({0.5f, 0.9f}, {0.5f, 0.5f}, 0.3f), 0.1f, 1e-6f);
    // The box size is given as half extents: from the centre the nearest side is 0.1 away, hence
    // -0.1.
    EXPECT_NEAR(IconCanvas::Box({0.5f, 0.5f}, {0.5f, 0.5f}, {0.2f, 0.1f}), -0.1f, 1e-6f);
    EXPECT_NEAR(IconCanvas::Box({0.5f, 0.65f}, {0.5f, 0.5f}, {0.2f, 0.1f}), 0.05f, 1e-5f);
    // The same point as above, 0.15 over the centre. A quarter turn makes the half height 0.2
    // instead of 0.1, so 0.05 outside becomes 0.05 inside.
    EXPECT_NEAR(IconCanvas::Box({0.5f, 0.65f}, {0.5f, 0.5f}, {0.2f, 0.1f}, 0.f, 90.f), -0.05f, 1e-5f)
        << "turned";
    // The point is 0.1 from the line, less the segment's radius of 0.05.
    EXPECT_NEAR(IconCanvas::Segment({0.5f, 0.6f}, {0.f, 0.5f}, {1.f, 0.5f}, 0.05f), 0.05f, 1e-6f);
    const Vec2 square[] = {{0.f, 0.f}, {1.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}};
    EXPECT_NEAR(IconCanvas::Polygon({0.5f, 0.25f}, square), -0.25f, 1e-6f);
    EXPECT_NEAR(IconCanvas::Polygon({1.5f, 0.5f}, square), 0.5f, 1e-6f);
    // An arc over the top half: on it at the top, off it at the bottom.
    EXPECT_NEAR(IconCanvas::Arc({0.5f, 0.8f}, {0.5f, 0.5f}, 0.3f, 0.f, 180.f, 0.02f), -0.02f, 1e-5f);
    // The bottom point is measured to the nearer arc end, not to the full circle: about 0.42 to
    // (0.8, 0.5), less 0.02. A full ring would give -0.02.
    EXPECT_GT(IconCanvas::Arc({0.5f, 0.2f}, {0.5f, 0.5f}, 0.3f, 0.f, 180.f, 0.02f), 0.2f);
}

}  // namespace
}  // namespace engine
