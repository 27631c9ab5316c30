/*
 * Keeps one map of named sprites, filled by Register and, for icons, by the first Find that names
 * them.
 */
#include "engine/ui/SpriteLibrary.h"

#include <map>

#include "engine/render/BasicIcons.h"

namespace engine {
namespace {

std::map<std::string, Sprite, std::less<>>& Sprites() {
    static std::map<std::string, Sprite, std::less<>> sprites;
    return sprites;
}

}  // namespace

void SpriteLibrary::Register(std::string name, Sprite sprite) {
    // Copies the name before the next line moves it away.
    sprite.name = name;
    Sprites()[std::move(name)] = std::move(sprite);
}

const Sprite* SpriteLibrary::Find(std::string_view name) {
    auto& sprites = Sprites();
    if (const auto it = sprites.find(name); it != sprites.end()) return &it->second;
    // Icons are drawn the first time one is named.
    constexpr std::string_view prefix = "icons/";
    if (!name.starts_with(prefix)) return nullptr;
    const std::optional<int> number = BasicIcons::Atlas().Find(name.substr(prefix.size()));
    if (!number) return nullptr;
    Sprite s = Sprite::FromIcon(*number);
    // Replaces the plain atlas name with the full "icons/..." name it was looked up by.
    s.name = std::string(name);
    return &sprites.emplace(std::string(name), std::move(s)).first->second;
}

void SpriteLibrary::Clear() {
    // Icons made so far go too, but Find makes them again.
    Sprites().clear();
}

}  // namespace engine
