#include "engine/ui/SpriteLibrary.h"

#include <map>

namespace engine {
namespace {

std::map<std::string, Sprite, std::less<>>& Sprites() {
    static std::map<std::string, Sprite, std::less<>> sprites;
    return sprites;
}

}  // namespace

void SpriteLibrary::Register(std::string name, Sprite sprite) {
    sprite.name = name;
    Sprites()[std::move(name)] = std::move(sprite);
}

const Sprite* SpriteLibrary::Find(std::string_view name) {
    const auto& sprites = Sprites();
    const auto it = sprites.find(name);
    return it == sprites.end() ? nullptr : &it->second;
}

void SpriteLibrary::Clear() { Sprites().clear(); }

}  // namespace engine
