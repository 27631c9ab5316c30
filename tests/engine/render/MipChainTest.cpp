/*
 * Checks one downsampling step of MipChain against results worked out by hand, using a table of
 * tiny images that includes separate channels and sizes of one texel.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/MipChain.h"

namespace engine {
namespace {

struct DownCase {
    const char* name;
    int width, height, bytesPerPixel;
    std::vector<uint8_t> pixels;
    int wantWidth, wantHeight;
    std::vector<uint8_t> want;
};

TEST(MipChainTest, EachLevelHalvesTheSizeAndAveragesWhatItCovers) {
    // In the first case the two blocks sum to 510 and 45; a quarter of each is 127.5 and 11.25,
    // rounded to 128 and 11. The column averages in pairs: (0 + 100) / 2 = 50.
    const DownCase cases[] = {
        {"2x2 blocks, rounded", 4, 2, 1, {0, 255, 10, 11, 255, 0, 12, 12}, 2, 1, {128, 11}},
        {"every channel apart",
         2,
         2,
         4,
         {0, 4, 8, 255, 4, 8, 12, 255, 8, 12, 16, 0, 12, 16, 20, 0},
         1,
         1,
         {6, 10, 14, 128}},
        {"odd width keeps the middle in", 3, 1, 1, {0, 90, 255}, 1, 1, {90}},
        {"a column only halves its height", 1, 4, 1, {0, 100, 200, 40}, 1, 2, {50, 120}},
        {"a single texel stays", 1, 1, 1, {77}, 1, 1, {77}},
    };
    for (const DownCase& c : cases) {
        SCOPED_TRACE(c.name);
        const MipChain::Level level = MipChain::Down(c.pixels.data(), c.width, c.height, c.bytesPerPixel);
        EXPECT_EQ(level.width, c.wantWidth);
        EXPECT_EQ(level.height, c.wantHeight);
        EXPECT_EQ(level.pixels, c.want);
    }
}

}  // namespace
}  // namespace engine
