#pragma once
// The numbered sprites that text labels show inline with <sprite=N>. In the default sheet index 0
// is the money icon (a gold disc until the generated icons replace it).
#include <memory>
#include <vector>

#include "engine/ui/Sprite.h"

namespace engine {

class SpriteSheet {
public:
    // Negative indices are ignored; the sheet grows to hold the index.
    void Set(int index, Sprite sprite);
    // nullptr for an index with no sprite.
    const Sprite* Find(int index) const;
    int Count() const { return static_cast<int>(sprites_.size()); }

    static const std::shared_ptr<SpriteSheet>& Default();
    static constexpr int MoneyIcon = 0;

private:
    std::vector<Sprite> sprites_;
};

}  // namespace engine
