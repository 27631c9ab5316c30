#pragma once
// The game's pictures, drawn procedurally at start-up so the repository holds no image files: coin,
// die faces, guns, lock, arrows, check mark, tutorial hand, star and a few white particle shapes.
// All of them live in one atlas; an icon's number is its place in the text labels' sprite sheet
// (<sprite=N>), so the money icon is number 0.
#include <memory>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

enum class IconId : int {
    Coin = 0,
    Dice1,
    Dice2,
    Dice3,
    Dice4,
    Dice5,
    Dice6,
    Pistol,
    Rifle,
    Shotgun,
    Lock,
    ArrowUp,
    ArrowLeft,
    ArrowRight,
    Check,
    Hand,
    Star,
    SoftDot,  // white, alpha fading from the centre: smoke, glows, blob shadows
    Disc,     // white, hard edge: dots of dotted lines, confetti
    Ring,     // white ring: shock waves
    Sparkle,  // white four-pointed star
    Count
};

// Part of a texture: the icon's cell in the atlas.
struct IconRegion {
    std::shared_ptr<Texture> texture;
    Vec2 uvMin{0.f};
    Vec2 uvMax{1.f};
};

class Icons {
public:
    static constexpr int Size = 128;  // pixels per icon in the atlas

    // Every icon in one RGBA texture, built on first use.
    static const std::shared_ptr<Texture>& Atlas();
    static IconRegion Get(IconId id);
    // The die face showing `pips` (clamped to 1..6).
    static IconId DiceFace(int pips);

    // Names as templates write them: "coin", "dice1".."dice6", "pistol", "rifle", "shotgun", "lock",
    // "arrowUp", "arrowLeft", "arrowRight", "check", "hand", "star", "softDot", "disc", "ring", "sparkle".
    static std::string_view Name(IconId id);
    static bool FromName(std::string_view name, IconId& out);

    // One icon as its own texture of size x size pixels.
    static std::shared_ptr<Texture> Render(IconId id, int size = Size);
};

}  // namespace engine
