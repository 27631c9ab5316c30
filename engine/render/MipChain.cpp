/*
 * Halves an image for the next mip level with a separable linear filter. Taps works out, for one
 * axis, which two source texels each destination texel reads and how they are weighted. Down
 * builds one such table for columns and one for rows, then blends four source texels per output
 * byte, row by row.
 */
#include "engine/render/MipChain.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Where destination texel `i` samples a row of `from` texels: the lower texel and the upper one's weight.
struct Tap {
    int lower;
    float weight;
};

// Maps texel centres from one row to the other. Going from 4 to 2, the scale is 2 and the centres
// fall at 0.5 and 2.5, giving lower texels 0 and 2 with weight 0.5: plain averages of pairs.
std::vector<Tap> Taps(int from, int to) {
    std::vector<Tap> taps(static_cast<size_t>(to));
    const float scale = float(from) / float(to);
    for (int i = 0; i < to; ++i) {
        const float centre = std::max((float(i) + 0.5f) * scale - 0.5f, 0.f);
        const int lower = std::min(int(centre), from - 1);
        taps[size_t(i)] = {lower, lower + 1 < from ? centre - float(lower) : 0.f};
    }
    return taps;
}

}  // namespace

MipChain::Level MipChain::Down(const uint8_t* pixels, int width, int height, int bytesPerPixel) {
    Level level{std::max(width / 2, 1), std::max(height / 2, 1), {}};
    const size_t bpp = size_t(bytesPerPixel);
    level.pixels.resize(size_t(level.width) * size_t(level.height) * bpp);
    const auto at = [&](int x, int y, size_t c) {
        return pixels[(size_t(y) * size_t(width) + size_t(x)) * bpp + c];
    };
    const std::vector<Tap> across = Taps(width, level.width), down = Taps(height, level.height);
    uint8_t* out = level.pixels.data();
    for (const Tap& ty : down) {
        // The last row has no lower neighbour; its weight is 0, and the clamp keeps the read
        // inside the image.
        const int y1 = std::min(ty.lower + 1, height - 1);
        for (const Tap& tx : across) {
            const int x1 = std::min(tx.lower + 1, width - 1);
            for (size_t c = 0; c < bpp; ++c) {
                const float top = float(at(tx.lower, ty.lower, c)) * (1.f - tx.weight) +
                                  float(at(x1, ty.lower, c)) * tx.weight;
                const float bottom =
                    float(at(tx.lower, y1, c)) * (1.f - tx.weight) + float(at(x1, y1, c)) * tx.weight;
                *out++ = uint8_t(std::lround(top * (1.f - ty.weight) + bottom * ty.weight));
            }
        }
    }
    return level;
}

}  // namespace engine
