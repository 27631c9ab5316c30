#pragma once
// Sprites a selectable's target image shows in each selection state (empty: keep the image's own).
#include "engine/ui/Sprite.h"

namespace engine {

struct SpriteState {
    Sprite highlightedSprite;
    Sprite pressedSprite;
    Sprite selectedSprite;
    Sprite disabledSprite;

    template <class V>
    void Reflect(V& v) {
        v("highlightedSprite", highlightedSprite);
        v("pressedSprite", pressedSprite);
        v("selectedSprite", selectedSprite);
        v("disabledSprite", disabledSprite);
    }
};

}  // namespace engine
