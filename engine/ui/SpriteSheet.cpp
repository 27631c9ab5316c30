#include "engine/ui/SpriteSheet.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {
namespace {

// A gold disc with a darker rim, drawn on the CPU so the repository needs no image files.
std::shared_ptr<Texture> MakeCoinTexture() {
    constexpr int size = 64;
    std::vector<uint8_t> pixels(size * size * 4);
    const float centre = (size - 1) * 0.5f;
    const float radius = size * 0.5f - 1.f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(float(x) - centre, float(y) - centre);
            const float coverage = std::clamp(radius - d + 0.5f, 0.f, 1.f);
            const bool rim = d > radius * 0.78f;
            uint8_t* p = &pixels[size_t(y * size + x) * 4];
            p[0] = rim ? 214 : 255;
            p[1] = rim ? 150 : 205;
            p[2] = rim ? 20 : 50;
            p[3] = static_cast<uint8_t>(std::lround(coverage * 255.f));
        }
    }
    return Texture::Create(size, size, TextureFormat::RGBA8, std::move(pixels), "ui/coin");
}

}  // namespace

void SpriteSheet::Set(int index, Sprite sprite) {
    if (index < 0) return;
    if (static_cast<size_t>(index) >= sprites_.size()) sprites_.resize(size_t(index) + 1);
    sprites_[size_t(index)] = std::move(sprite);
}

const Sprite* SpriteSheet::Find(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= sprites_.size()) return nullptr;
    const Sprite& s = sprites_[size_t(index)];
    return s.Empty() ? nullptr : &s;
}

const std::shared_ptr<SpriteSheet>& SpriteSheet::Default() {
    static const std::shared_ptr<SpriteSheet> sheet = [] {
        auto made = std::make_shared<SpriteSheet>();
        made->Set(MoneyIcon, Sprite::FromTexture(MakeCoinTexture(), "money"));
        return made;
    }();
    return sheet;
}

}  // namespace engine
