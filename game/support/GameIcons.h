#pragma once
// The game's pictures in the shared icon atlas, painted when first drawn so the repository holds no
// image files: "coin", "dice1".."dice6", "pistol", "rifle", "shotgun", "lock", "arrowUp", "arrowLeft",
// "arrowRight", "check", "hand", "star", numbered in that order from 0 (<sprite=0> is the money icon),
// then the engine's white shapes. Images name them "icons/<name>".
class GameIcons {
public:
    // Registers them before anything else is, so the numbers hold; safe to call again.
    static void RegisterAll();
};
