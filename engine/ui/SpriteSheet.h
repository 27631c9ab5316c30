#pragma once
// The numbered sprites that text labels show inline with <sprite=N>. The default sheet shows icon N
// of the shared IconAtlas (a game numbers its money icon 0), painted when first drawn.
#include <functional>
#include <memory>
#include <vector>

#include "engine/ui/Sprite.h"

namespace engine {

class SpriteSheet {
public:
    // Negative indices are ignored; the sheet grows to hold the index.
    void Set(int index, Sprite sprite);
    // Indices that were not Set come from `source` on first lookup; an empty sprite from it means none
    // for now, and the index is asked again next time.
    void SetSource(std::function<Sprite(int)> source);
    // nullptr for an index with no sprite.
    const Sprite* Find(int index) const;

    static const std::shared_ptr<SpriteSheet>& Default();

private:
    mutable std::vector<Sprite> sprites_;
    mutable std::vector<bool> resolved_;
    std::function<Sprite(int)> source_;
};

}  // namespace engine
