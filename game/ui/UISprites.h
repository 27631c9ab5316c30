#pragma once

// The screens' pictures, painted at start-up so the game ships no image files: rounded panels
// and buttons (sliced), pills and circles, the switch faces, a sunburst, small white glyphs for the
// round buttons, and the engine's generated icons under "icons/<name>" (also the text labels'
// inline sprites, the coin being number 0).
class UISprites {
public:
    // Safe to call again; the pictures are made once.
    static void RegisterAll();
};
