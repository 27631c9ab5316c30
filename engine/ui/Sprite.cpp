/*
 * Makes sprites from a whole texture, an atlas icon or a JSON value, and measures them. FromJson
 * copies what SpriteLibrary::Find returns, and that lookup may itself call FromIcon.
 */
#include "engine/ui/Sprite.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/render/BasicIcons.h"
#include "engine/ui/SpriteLibrary.h"

namespace engine {

Vec2 Sprite::PixelSize() const {
    if (!texture) return Vec2(0.f);
    // Takes the absolute value so a flipped region still has a positive size: u from 0.75 to 0.25
    // on a 256-pixel-wide texture gives 128.
    return glm::abs(uvMax - uvMin) * Vec2(float(texture->Width()), float(texture->Height()));
}

Sprite Sprite::FromTexture(std::shared_ptr<Texture> texture, std::string name) {
    Sprite s;
    s.name = std::move(name);
    s.texture = std::move(texture);
    return s;
}

Sprite Sprite::FromIcon(int number) {
    IconAtlas& atlas = BasicIcons::Atlas();
    const IconRegion region = atlas.Region(number);
    Sprite s;
    s.name = std::string(atlas.Name(number));
    s.texture = region.texture;
    s.uvMin = region.uvMin;
    s.uvMax = region.uvMax;
    return s;
}

Sprite Sprite::FromJson(const nlohmann::json& j, std::string_view where, const Sprite& fallback) {
    if (j.is_null()) return Sprite{};
    if (!j.is_string()) {
        LogError(where, ": expected a sprite name, found ", j.type_name());
        return fallback;
    }
    const std::string name = j.get<std::string>();
    // Null and "" clear the sprite on purpose, so they skip the fallback that a wrong type or
    // unknown name gets.
    if (name.empty()) return Sprite{};
    if (const Sprite* found = SpriteLibrary::Find(name)) return *found;
    LogError(where, ": unknown sprite '", name, "'");
    return fallback;
}

}  // namespace engine
