#pragma once
// A region of a texture that images and text labels show. Cheap to copy: the texture is shared.
// Templates name sprites ("icons/money"); the name is looked up in the SpriteLibrary.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
    Vec2 uvMin{0.f};
    Vec2 uvMax{1.f};
    // Unstretched edges of a sliced image, in texture pixels: left, bottom, right, top.
    Vec4 border{0.f};

    bool Empty() const { return !texture; }
    // Size of the region in texture pixels; zero for an empty sprite.
    Vec2 PixelSize() const;

    static Sprite FromTexture(std::shared_ptr<Texture> texture, std::string name = {});
    // Icon `number` of the shared IconAtlas, named after it; empty for an unknown number.
    static Sprite FromIcon(int number);
    // A name from the SpriteLibrary, or null/"" for none; an unknown name is logged and keeps `fallback`.
    static Sprite FromJson(const nlohmann::json& j, std::string_view where, const Sprite& fallback);

    friend bool operator==(const Sprite& a, const Sprite& b) {
        return a.texture == b.texture && a.uvMin == b.uvMin && a.uvMax == b.uvMax && a.border == b.border;
    }
};

}  // namespace engine
