#pragma once

// The screens' pictures, painted at start-up so the game ships no image files: rounded panels
// and buttons (sliced), pills and circles, the switch faces, a sunburst, small white glyphs for the
// round buttons. The engine's generated icons are already there as "icons/<name>".
class UISprites {
public:
    // Safe to call again; the pictures are made once.
    static void RegisterAll();
};
