#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace support {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// One drawn frame, as RGBA rows from the top.
class Picture {
public:
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;

    // Screen space: origin bottom-left, as camera screen points; clamped to the picture.
    Rgb At(const engine::Vec2& screen) const {
        const int x = std::clamp(static_cast<int>(screen.x), 0, width - 1);
        const int y = std::clamp(height - 1 - static_cast<int>(screen.y), 0, height - 1);
        return Pixel(x, y);
    }
    // Share of the pixels in a screen rectangle that pass a test.
    template <class Fn>
    float Share(const engine::Vec2& min, const engine::Vec2& max, Fn&& test) const {
        int hits = 0, total = 0;
        for (int y = static_cast<int>(min.y); y < static_cast<int>(max.y); y += 2)
            for (int x = static_cast<int>(min.x); x < static_cast<int>(max.x); x += 2, ++total)
                hits += test(At(engine::Vec2(static_cast<float>(x), static_cast<float>(y))));
        return total ? static_cast<float>(hits) / static_cast<float>(total) : 0.f;
    }
    // Pixels within `radius` of a screen point that pass `test`; those off the picture do not count.
    template <class Fn>
    int CountAround(const engine::Vec2& screen, int radius, Fn&& test) const {
        int count = 0;
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx) {
                const int x = static_cast<int>(screen.x) + dx,
                          y = height - 1 - (static_cast<int>(screen.y) + dy);
                if (x < 0 || y < 0 || x >= width || y >= height) continue;
                if (test(Pixel(x, y))) ++count;
            }
        return count;
    }
    // How many distinct coarse colours the picture holds: a blank or broken frame has one or two.
    int ColourCount() const {
        std::vector<bool> seen(512, false);
        int count = 0;
        for (size_t i = 0; i + 3 < pixels.size(); i += 4 * 7) {
            const int key = (pixels[i] >> 5) << 6 | (pixels[i + 1] >> 5) << 3 | (pixels[i + 2] >> 5);
            if (!seen[static_cast<size_t>(key)]) seen[static_cast<size_t>(key)] = true, ++count;
        }
        return count;
    }

private:
    // Row `y` from the top.
    Rgb Pixel(int x, int y) const {
        const uint8_t* p =
            &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
        return {p[0], p[1], p[2]};
    }
};

}  // namespace support
