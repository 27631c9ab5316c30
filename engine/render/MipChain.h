#pragma once
// Mip levels made on the CPU. A software rasterizer's own mipmap generation compiles a blit program
// for each texture format (about 0.1 s each at start-up); a box filter here costs a few milliseconds.
#include <cstdint>
#include <vector>

namespace engine {

class MipChain {
public:
    struct Level {
        int width = 1;
        int height = 1;
        std::vector<uint8_t> pixels;
    };

    // The level below a `width` x `height` image: half its size (at least 1), each texel the filtered
    // average of the texels it covers, as a GPU's linear blit makes it. Rows as given, tightly packed.
    static Level Down(const uint8_t* pixels, int width, int height, int bytesPerPixel);
};

}  // namespace engine
