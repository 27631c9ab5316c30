#pragma once
// Sprites by name, so templates can name what an image shows. The icons of the shared IconAtlas are
// there as "icons/<name>" ("icons/softDot"); a name registered twice takes the newer sprite.
#include <string>
#include <string_view>

#include "engine/ui/Sprite.h"

namespace engine {

class SpriteLibrary {
public:
    // The sprite keeps (or is given) the name it is registered under.
    static void Register(std::string name, Sprite sprite);
    // nullptr when unknown. The pointer is valid until Clear.
    static const Sprite* Find(std::string_view name);
    // Forgets what was registered (the icons stay).
    static void Clear();
};

}  // namespace engine
