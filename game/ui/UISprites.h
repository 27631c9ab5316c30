#pragma once

// The screens' pictures, painted when first drawn so the game ships no image files: rounded panels
// and buttons (sliced), pills and circles, the switch faces, a sunburst, small white glyphs for the
// round buttons. The icons (GameIcons) are there as "icons/<name>".
class UISprites {
public:
    // Safe to call again; the pictures are made once.
    static void RegisterAll();
};
