#pragma once
// The numbered sprites that text labels show inline with <sprite=N>. The default sheet holds the
// engine's icons in their order (index 0 is the money icon); they are drawn on first use.
#include <functional>
#include <memory>
#include <vector>

#include "engine/ui/Sprite.h"

namespace engine {

class SpriteSheet {
public:
    // Negative indices are ignored; the sheet grows to hold the index.
    void Set(int index, Sprite sprite);
    // Indices below `count` that were not Set come from `source` on first lookup.
    void SetSource(int count, std::function<Sprite(int)> source);
    // nullptr for an index with no sprite.
    const Sprite* Find(int index) const;

    static const std::shared_ptr<SpriteSheet>& Default();
    static constexpr int MoneyIcon = 0;

private:
    mutable std::vector<Sprite> sprites_;
    mutable std::vector<bool> resolved_;
    std::function<Sprite(int)> source_;
    int sourceCount_ = 0;
};

}  // namespace engine
