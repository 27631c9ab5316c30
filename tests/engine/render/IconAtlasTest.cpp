/*
 * Tests an atlas that gives each registered icon a number and a cell on a shared page. Registering
 * stores a painter, Region reserves and returns a cell, and painting waits until the page is
 * prepared, as a renderer does before drawing. Tests follow that order and count painter calls to
 * show when work happens. Render bypasses the pages and paints a single icon at once. The last
 * tests look at the basic shapes through the same sampling helper.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "engine/render/BasicIcons.h"
#include "engine/render/IconAtlas.h"

namespace engine {
namespace {

// A pixel of an icon's cell, by position in the icon (0..1, y up), once its page is painted.
Color Sample(const IconRegion& r, Vec2 at) {
    // Painting is deferred, so without this the cell could still be empty or show an older
    // picture.
    r.texture->Prepare();
    // Maps the position inside the icon to the page: 0 gives the cell's lower edge, 1 its upper
    // edge, and 0.5 its middle.
    const Vec2 uv = glm::mix(r.uvMin, r.uvMax, at);
    return r.texture->GetPixel(int(uv.x * float(r.texture->Width())), int(uv.y * float(r.texture->Height())));
}

// Paints a centred square of one colour and counts its calls.
IconCanvas::Painter Square(Color color, int* calls = nullptr) {
    // The pointer is copied into the painter and not the counter, so the counter must live as long
    // as the painter may run.
    return [color, calls](IconCanvas& c) {
        if (calls) ++*calls;
        // Half a side is 0.3 around the centre 0.5, so the square covers 0.2 to 0.8 and leaves a
        // clear margin.
        c.Fill([](Vec2 p) { return IconCanvas::Box(p, Vec2(0.5f), Vec2(0.3f)); }, color);
    };
}

TEST(IconAtlasTest, NumbersFollowRegistrationAndNamesRoundTrip) {
    IconAtlas atlas;
    EXPECT_EQ(atlas.Register("coin", Square(Color::White())), 0);
    EXPECT_EQ(atlas.Register("star", Square(Color::White())), 1);
    EXPECT_EQ(atlas.Register("coin", Square(Color::Black())), 0)
        << "a name registered again keeps its number";
    EXPECT_EQ(atlas.Count(), 2);
    EXPECT_EQ(atlas.Find("star"), 1);
    EXPECT_EQ(atlas.Name(1), "star");
    EXPECT_EQ(atlas.Find("Star"), std::nullopt) << "names are exact";
    EXPECT_EQ(atlas.Find(""), std::nullopt);
    // Below the range, just past the last number, and far beyond: each gives an empty result and
    // does not fail.
    for (const int unknown : {-1, 2, 999}) {
        EXPECT_EQ(atlas.Name(unknown), "");
        EXPECT_EQ(atlas.Region(unknown).texture, nullptr);
        EXPECT_EQ(atlas.Render(unknown), nullptr);
    }
}

TEST(IconAtlasTest, PaintsOnlyAskedIconsAndOnlyWhenARendererPreparesThePage) {
    IconAtlas atlas;
    int asked = 0, unasked = 0;
    atlas.Register("asked", Square(Color::FromRgb(0xFF0000), &asked));
    atlas.Register("unasked", Square(Color::FromRgb(0x00FF00), &unasked));
    const IconRegion region = atlas.Region(0);
    ASSERT_NE(region.texture, nullptr);
    // Read between the lookup and the first Prepare, so the later increase can only come from
    // painting.
    const uint64_t before = region.texture->Version();
    EXPECT_EQ(asked, 0) << "looking an icon up paints nothing";

    region.texture->Prepare();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(unasked, 0) << "an icon nobody asked for stays unpainted";
    EXPECT_GT(region.texture->Version(), before) << "the renderer must upload the painted page";
    // Neither preparing an unchanged page nor looking up an icon that already has a cell may run
    // the painter again.
    region.texture->Prepare();
    atlas.Region(0);
    region.texture->Prepare();
    EXPECT_EQ(asked, 1) << "an icon is painted once";

    const Color centre = Sample(region, Vec2(0.5f));
    EXPECT_GT(centre.r, 0.95f);
    EXPECT_LT(centre.g, 0.05f);
    // At 0.02 the sample lies well outside the square, which starts at 0.2.
    EXPECT_LT(Sample(region, Vec2(0.02f)).a, 0.02f) << "outside the square stays clear";
}

TEST(IconAtlasTest, RegisteringAgainRepaintsAnIconAlreadyDrawn) {
    IconAtlas atlas;
    atlas.Register("flag", Square(Color::FromRgb(0xFF0000)));
    const IconRegion region = atlas.Region(0);
    EXPECT_GT(Sample(region, Vec2(0.5f)).r, 0.95f);
    // The region from before is used again below: the icon keeps its number and cell, and only the
    // pixels change, at the next Prepare.
    atlas.Register("flag", Square(Color::FromRgb(0x0000FF)));
    const Color repainted = Sample(region, Vec2(0.5f));
    EXPECT_LT(repainted.r, 0.05f);
    EXPECT_GT(repainted.b, 0.95f);
}

TEST(IconAtlasTest, CellsAreSeparateAndAFullPageOverflowsToANewOne) {
    IconAtlas atlas;
    // One more than a page can hold, so exactly the last icon needs a second page.
    constexpr int count = IconAtlas::Columns * IconAtlas::Rows + 1;
    for (int i = 0; i < count; ++i) atlas.Register("icon" + std::to_string(i), Square(Color::White()));
    // The key joins the page with the cell's corner, because cells on different pages may share
    // the same corner. A cell handed out twice would leave the set smaller than the number of
    // icons.
    std::set<std::pair<const Texture*, std::pair<float, float>>> cells;
    for (int i = 0; i < count; ++i) {
        const IconRegion r = atlas.Region(i);
        // Turns the UV extent back into pixels, which must match the icon size on whichever page
        // the cell lies.
        const Vec2 pixels = (r.uvMax - r.uvMin) * Vec2(float(r.texture->Width()), float(r.texture->Height()));
        EXPECT_NEAR(pixels.x, float(IconAtlas::IconSize), 1e-3f);
        EXPECT_NEAR(pixels.y, float(IconAtlas::IconSize), 1e-3f);
        EXPECT_GE(r.uvMin.x, 0.f);
        EXPECT_GE(r.uvMin.y, 0.f);
        EXPECT_LE(r.uvMax.x, 1.f);
        EXPECT_LE(r.uvMax.y, 1.f);
        cells.insert({r.texture.get(), {r.uvMin.x, r.uvMin.y}});
    }
    EXPECT_EQ(cells.size(), size_t(count));
    EXPECT_NE(atlas.Region(count - 1).texture, atlas.Region(0).texture);
    // The second page is painted as the first is.
    EXPECT_GT(Sample(atlas.Region(count - 1), Vec2(0.5f)).a, 0.95f);
}

TEST(IconAtlasTest, APageThatOutlivesItsAtlasIsLeftAlone) {
    // Shares ownership of the page, so it stays alive after the atlas is destroyed at the end of
    // the block.
    std::shared_ptr<Texture> page;
    {
        IconAtlas atlas;
        atlas.Register("orphan", Square(Color::White()));
        page = atlas.Region(0).texture;
    }
    // The icon was looked up but never painted. Its atlas is gone by now, so Prepare has to notice
    // that and not reach for the painter.
    page->Prepare();
    EXPECT_EQ(page->GetPixel(page->Width() / 2, page->Height() / 2).a, 0.f);
}

// After the upload the driver alone keeps a page: a new icon goes up as its own cell, and a reader
// gets every painted cell back.
TEST(IconAtlasTest, AnUploadedPageTakesNewIconsAsCellsAndIsPaintedAgainForAReader) {
    IconAtlas atlas;
    int firstCalls = 0;
    atlas.Register("first", Square(Color::FromRgb(0xFF0000), &firstCalls));
    atlas.Register("second", Square(Color::FromRgb(0x0000FF)));
    const IconRegion first = atlas.Region(0);
    const std::shared_ptr<Texture>& page = first.texture;
    page->Prepare();
    // Both values are taken after the first paint, as the baselines for the version and the pixel
    // memory.
    const uint64_t uploaded = page->Version();
    const int64_t kept = Texture::CpuPixels().Bytes();
    page->ReleaseUploadedPixels();
    // Four bytes for each pixel of the page must leave the count of pixels held in memory.
    EXPECT_EQ(Texture::CpuPixels().Bytes(), kept - int64_t(page->Width()) * page->Height() * 4);

    // This lookup reserves a cell on a page whose pixels were already released.
    const IconRegion second = atlas.Region(1);
    page->Prepare();
    EXPECT_EQ(page->Version(), uploaded) << "no whole upload for one more icon";
    // Only the new cell waits for upload, while the unchanged version says that the page as a
    // whole does not.
    ASSERT_EQ(page->PendingRegions().size(), 1u);
    const Texture::Region& cell = page->PendingRegions()[0];
    EXPECT_EQ(cell.width, IconAtlas::IconSize);
    // The region is in pixels and the icon's corner in UV, so dividing by the page size makes them
    // comparable.
    EXPECT_FLOAT_EQ(float(cell.x) / float(page->Width()), second.uvMin.x);
    EXPECT_FLOAT_EQ(float(cell.y) / float(page->Height()), second.uvMin.y);

    // Reading needs pixels that are no longer held, so the page is painted again, including the
    // first icon, which was not touched since the upload.
    EXPECT_GT(Sample(first, Vec2(0.5f)).r, 0.95f);
    EXPECT_GT(Sample(second, Vec2(0.5f)).b, 0.95f);
    EXPECT_EQ(firstCalls, 2) << "once for the upload, once more for the reader";
}

TEST(IconAtlasTest, RenderPaintsOneIconNowAtAnySize) {
    IconAtlas atlas;
    atlas.Register("flag", Square(Color::FromRgb(0xFF0000)));
    const auto full = atlas.Render(0);
    ASSERT_EQ(full->Width(), IconAtlas::IconSize);
    const IconRegion cell = atlas.Region(0);
    cell.texture->Prepare();
    // Strides of 7 and 5 compare a spread of pixels without visiting each one.
    for (int y = 0; y < IconAtlas::IconSize; y += 7)
        for (int x = 0; x < IconAtlas::IconSize; x += 5) {
            // Rounds instead of truncating, because a corner that should be 128 may come out of
            // the float product as 127.999 and would then point one pixel off.
            const int ax = int(std::lround(cell.uvMin.x * float(cell.texture->Width()))) + x;
            const int ay = int(std::lround(cell.uvMin.y * float(cell.texture->Height()))) + y;
            ASSERT_EQ(full->GetPixel(x, y), cell.texture->GetPixel(ax, ay))
                << "the same picture as the atlas";
        }
    EXPECT_EQ(atlas.Render(0, 32)->Width(), 32);
    // The middle of a 32-pixel picture is inside the square, so the painter scales with the size
    // asked for.
    EXPECT_GT(atlas.Render(0, 32)->GetPixel(16, 16).r, 0.95f);
    EXPECT_EQ(atlas.Render(0, 0)->Width(), 1) << "a bad size is clamped";
}

TEST(BasicIconsTest, ShapesComeAfterWhatWasRegisteredAndOnlyOnce) {
    IconAtlas atlas;
    atlas.Register("coin", Square(Color::White()));
    BasicIcons::Register(atlas);
    BasicIcons::Register(atlas);
    // One coin plus four shapes. The second registration adds nothing, and since the coin holds
    // number 0 the shapes take 1 to 4.
    EXPECT_EQ(atlas.Count(), 5);
    EXPECT_EQ(atlas.Find(BasicIcons::SoftDot), 1);
    EXPECT_EQ(atlas.Find(BasicIcons::Sparkle), 4);
}

TEST(BasicIconsTest, ShapesSitWhereThePictureNeedsThem) {
    struct Case {
        std::string_view shape;
        Vec2 at;
        // A plain function pointer is enough, as lambdas without captures convert to it.
        bool (*test)(const Color&);
        const char* what;
    };
    const auto white = [](const Color& c) { return c.a > 0.9f && c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; };
    const auto clear = [](const Color& c) { return c.a < 0.02f; };
    // Positions have y pointing up, so 0.9 is near the top. The disc is probed 0.4 from its
    // centre, the ring 0.37, and the sparkle once along a point and once on the diagonal between
    // two.
    const Case cases[] = {
        {BasicIcons::SoftDot, {0.5f, 0.5f}, white, "soft dot centre"},
        {BasicIcons::SoftDot,
         {0.5f, 0.75f},
         [](const Color& c) { return c.a > 0.1f && c.a < 0.7f; },
         "soft dot falloff"},
        {BasicIcons::SoftDot, {0.01f, 0.01f}, clear, "soft dot corner"},
        {BasicIcons::Disc, {0.5f, 0.9f}, white, "disc edge inside"},
        {BasicIcons::Disc, {0.01f, 0.99f}, clear, "disc corner"},
        {BasicIcons::Ring, {0.5f, 0.5f}, clear, "ring's hole"},
        {BasicIcons::Ring, {0.5f, 0.87f}, [](const Color& c) { return c.a > 0.8f; }, "ring"},
        {BasicIcons::Sparkle, {0.5f, 0.9f}, [](const Color& c) { return c.a > 0.5f; }, "sparkle point"},
        {BasicIcons::Sparkle, {0.8f, 0.8f}, clear, "between sparkle points"},
    };
    for (const Case& c : cases) {
        // No atlas is passed here, so the shapes are tested through the regions BasicIcons itself
        // hands out.
        const Color got = Sample(BasicIcons::Region(c.shape), c.at);
        EXPECT_TRUE(c.test(got)) << c.what << ": (" << got.r << ", " << got.g << ", " << got.b << ", "
                                 << got.a << ")";
    }
}

}  // namespace
}  // namespace engine
