#include "engine/ui/SpriteSheet.h"

#include <algorithm>

#include "engine/render/Icons.h"

namespace engine {

void SpriteSheet::Set(int index, Sprite sprite) {
    if (index < 0) return;
    if (static_cast<size_t>(index) >= sprites_.size()) {
        sprites_.resize(size_t(index) + 1);
        resolved_.resize(size_t(index) + 1, false);
    }
    sprites_[size_t(index)] = std::move(sprite);
    resolved_[size_t(index)] = true;
}

void SpriteSheet::SetSource(int count, std::function<Sprite(int)> source) {
    source_ = std::move(source);
    sourceCount_ = source_ ? std::max(count, 0) : 0;
}

const Sprite* SpriteSheet::Find(int index) const {
    if (index < 0) return nullptr;
    const auto i = static_cast<size_t>(index);
    if (index < sourceCount_ && (i >= resolved_.size() || !resolved_[i])) {
        if (i >= sprites_.size()) {
            sprites_.resize(i + 1);
            resolved_.resize(i + 1, false);
        }
        sprites_[i] = source_(index);
        resolved_[i] = true;
    }
    if (i >= sprites_.size() || sprites_[i].Empty()) return nullptr;
    return &sprites_[i];
}

const std::shared_ptr<SpriteSheet>& SpriteSheet::Default() {
    static const std::shared_ptr<SpriteSheet> sheet = [] {
        auto made = std::make_shared<SpriteSheet>();
        made->SetSource(int(IconId::Count), [](int index) { return Sprite::FromIcon(IconId(index)); });
        return made;
    }();
    return sheet;
}

}  // namespace engine
