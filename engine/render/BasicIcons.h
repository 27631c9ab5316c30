#pragma once
// The engine's own white shapes in the shared icon atlas, tinted by whoever draws them: "softDot"
// (smoke, glows, blob shadows), "disc" (dots of dotted lines, confetti), "ring" (shock waves) and
// "sparkle" (a four-pointed star). They take the numbers after whatever was registered before them,
// so a game registers its own icons first to number them from 0.
#include <string_view>

#include "engine/render/IconAtlas.h"

namespace engine {

class BasicIcons {
public:
    static constexpr std::string_view SoftDot = "softDot";
    static constexpr std::string_view Disc = "disc";
    static constexpr std::string_view Ring = "ring";
    static constexpr std::string_view Sparkle = "sparkle";

    // Adds the shapes `atlas` does not hold yet.
    static void Register(IconAtlas& atlas);
    // The shared atlas with the shapes in it: where the engine's renderers look icons up.
    static IconAtlas& Atlas();
    // A shape's region in the shared atlas.
    static IconRegion Region(std::string_view shape);
};

}  // namespace engine
