/*
 * Stores sprites by number and fills gaps from an optional source function. Find is const yet
 * caches what the source makes, so sprites_ and resolved_ are mutable and grow together.
 */
#include "engine/ui/SpriteSheet.h"

#include <algorithm>

namespace engine {

void SpriteSheet::Set(int index, Sprite sprite) {
    if (index < 0) return;
    if (static_cast<size_t>(index) >= sprites_.size()) {
        sprites_.resize(size_t(index) + 1);
        resolved_.resize(size_t(index) + 1, false);
    }
    sprites_[size_t(index)] = std::move(sprite);
    // Marked even when the sprite is empty, so Set can hide a number the source would supply.
    resolved_[size_t(index)] = true;
}

void SpriteSheet::SetSource(std::function<Sprite(int)> source) {
    source_ = std::move(source);
}

// The pointer is into sprites_, so use it before a Set or Find that may grow the sheet.
const Sprite* SpriteSheet::Find(int index) const {
    if (index < 0) return nullptr;
    const auto i = static_cast<size_t>(index);
    if (source_ && (i >= resolved_.size() || !resolved_[i])) {
        Sprite made = source_(index);
        if (made.Empty()) return nullptr;
        if (i >= sprites_.size()) {
            sprites_.resize(i + 1);
            resolved_.resize(i + 1, false);
        }
        sprites_[i] = std::move(made);
        resolved_[i] = true;
    }
    if (i >= sprites_.size() || sprites_[i].Empty()) return nullptr;
    return &sprites_[i];
}

const std::shared_ptr<SpriteSheet>& SpriteSheet::Default() {
    static const std::shared_ptr<SpriteSheet> sheet = [] {
        auto made = std::make_shared<SpriteSheet>();
        made->SetSource([](int index) { return Sprite::FromIcon(index); });
        return made;
    }();
    return sheet;
}

}  // namespace engine
